/*
 * Holds the results page as a fixed array of controls indexed by PageControlId, plus a map for any
 * other name, and fills it from one energy run. Names reach the array slots through a hash built
 * once from controlNames, whose order must match the enum. fillResultsPage sets the title and lets
 * showOwnRows hide the rows this application lacks. It then writes the no-control cost and savings
 * rows, and then each method's cost row. For every method but the drive it also writes the savings
 * and payback rows, measured against the drive's total.
 */
#include "calc/ResultsPage.h"

#include "calc/ControlMethods.h"

#include <QHash>

ResultsPage::ResultsPage() {
    // Starting from the reset state makes a page built before any run read empty, visible and
    // black.
    reset();
}

void ResultsPage::reset() {
    controls.fill(PageControl{});
    // Names added through operator[] are dropped as well.
    extra.clear();
}

namespace {
int indexOf(const QString& name) {
    // Built on the first call. Position i in controlNames must equal the PageControlId of that
    // control, so lookups by name and by id reach the same slot.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> map;
        for (int i = 0; i < ResultsPage::controlNames().size(); ++i)
            map.insert(ResultsPage::controlNames().at(i), i);
        return map;
    }();
    // Gives -1 for a name outside the fixed list, which sends callers to the extra map.
    return index.value(name, -1);
}
} // namespace

PageControl& ResultsPage::operator[](const QString& name) {
    const int i = indexOf(name);
    // An unknown name creates a default entry in extra, so any name yields a control rather than
    // an error.
    return i >= 0 ? controls[static_cast<std::size_t>(i)] : extra[name];
}

PageControl ResultsPage::value(const QString& name) const {
    const int i = indexOf(name);
    // The const lookup adds nothing: an unknown name gives a default control that is empty,
    // visible and black.
    return i >= 0 ? controls[static_cast<std::size_t>(i)] : extra.value(name);
}

bool ResultsPage::contains(const QString& name) const {
    return indexOf(name) >= 0 || extra.contains(name);
}

const QStringList& ResultsPage::controlNames() {
    // Holds FLOWM, four LINE, two LINECUSTOM, four VAL, two VALCUSTOM, then five each of CONTROL,
    // VALUE, PAYBACK and PAYBACKVALUE. That is 33 names, matching PageControlCount.
    static const QStringList names = [] {
        QStringList list{QStringLiteral("FLOWM")};
        for (int i = 1; i <= 4; ++i)
            list << QStringLiteral("LINE%1").arg(i);
        list << QStringLiteral("LINECUSTOM1") << QStringLiteral("LINECUSTOM2");
        for (int i = 1; i <= 4; ++i)
            list << QStringLiteral("VAL%1").arg(i);
        list << QStringLiteral("VALCUSTOM1") << QStringLiteral("VALCUSTOM2");
        for (const char* prefix : {"CONTROL", "VALUE", "PAYBACK", "PAYBACKVALUE"})
            for (int i = 1; i <= 5; ++i)
                list << QString::fromLatin1(prefix) + QString::number(i);
        return list;
    }();
    return names;
}

ResultsPage& resultsPage() {
    // A single page for the whole program, created on first use.
    static ResultsPage page;
    return page;
}

QString colorName(PageColor color) {
    return color == PageColor::Red ? QStringLiteral("red") : QStringLiteral("black");
}

namespace {

// The drive's yearly total, against which every other method is compared.
struct DriveTotal {
    double total = 0;
    bool available = true;
};

// One fill of a page: what every row reads.
class PageFill {
public:
    PageFill(ResultsPage& filled, const CalcResults& shown, IncentiveKind kind,
             const NumberMarks& numberMarks)
        : page(filled), results(shown), incentive(kind), marks(numberMarks) {}

    QString moneyOr(bool available, double value) const {
        // A method the run could not calculate reads Unavailable instead of a misleading zero.
        return available ? moneyText(value, 0, marks) : UnavailableText;
    }

    // One savings row and its payback row: red first, then the rule's text; only a result in
    // years turns black.
    void savingsRows(int row, const QString& caption, const QString& paybackCaption, bool available,
                     double total, const DriveTotal& drive) {
        page[pageId(PageCONTROL1, row - 1)].text = caption;
        // Savings are the method's yearly total minus the drive's: a method at 12000 against a
        // drive at 9000 shows 3000. If either side is unavailable, the row reads Unavailable.
        page[pageId(PageVALUE1, row - 1)].text =
            moneyOr(available && drive.available, total - drive.total);
        page[pageId(PagePAYBACK1, row - 1)].text = paybackCaption;
        PageControl& value = page[pageId(PagePAYBACKVALUE1, row - 1)];
        // Red is set before any branch, so Unavailable, Immediate and Never all stay red.
        value.color = PageColor::Red;
        if (!available || !drive.available) {
            value.text = UnavailableText;
            return;
        }
        // The incentive is motor HP times incentive per HP: 50 HP at 20 gives 1000.
        const double incentiveAmount = results.MotorHP * results.IncentivePerHP;
        const PaybackResult result =
            payback(total - drive.total, incentiveAmount, results.DriveCost, incentive);
        value.text = result.text;
        if (!result.red)
            value.color = PageColor::Black;
    }

    void emptyRow(PageControlId label, PageControlId value) {
        page[label].text.clear();
        page[value].text.clear();
    }

    // A switched-off user curve: no button, no amount, empty savings and payback rows.
    void clearMethodRows(const ControlMethod& method) {
        // Hides the cost button and clears its amount. The savings and payback rows stay visible
        // but empty.
        page[pageId(PageLINE1, method.costRow - 1)].visible = false;
        page[pageId(PageVAL1, method.costRow - 1)].text.clear();
        emptyRow(pageId(PageCONTROL1, method.savingsRow - 1),
                 pageId(PageVALUE1, method.savingsRow - 1));
        emptyRow(pageId(PagePAYBACK1, method.savingsRow - 1),
                 pageId(PagePAYBACKVALUE1, method.savingsRow - 1));
    }

    void costRow(int row, const QString& caption, bool available, double total) {
        page[pageId(PageLINE1, row - 1)].text = caption;
        page[pageId(PageVAL1, row - 1)].text = moneyOr(available, total);
    }

    // Rows that only the other application has (the inlet vane's) are hidden, and their payback
    // row is emptied.
    void showOwnRows(const ApplicationMethods& own) {
        // Walks both applications so every row either one uses gets a visibility. User curves and
        // the drive are skipped; fillResultsPage decides those.
        for (const ApplicationMethods* any : {&fanMethods(), &pumpMethods()}) {
            for (const ControlMethod& method : any->methods) {
                if (method.userCurve || method.isDrive())
                    continue;
                bool owned = false;
                for (const ControlMethod& mine : own.methods)
                    owned = owned || (mine.costRow == method.costRow);
                page[pageId(PageLINE1, method.costRow - 1)].visible = owned;
                page[pageId(PageVAL1, method.costRow - 1)].visible = owned;
                owned = false;
                for (const ControlMethod& mine : own.methods)
                    owned = owned || (mine.savingsRow == method.savingsRow);
                page[pageId(PageCONTROL1, method.savingsRow - 1)].visible = owned;
                page[pageId(PageVALUE1, method.savingsRow - 1)].visible = owned;
                // An unowned savings row has its caption and amount hidden, while its payback pair
                // is emptied.
                if (!owned)
                    emptyRow(pageId(PagePAYBACK1, method.savingsRow - 1),
                             pageId(PagePAYBACKVALUE1, method.savingsRow - 1));
            }
        }
    }

private:
    ResultsPage& page;
    const CalcResults& results;
    IncentiveKind incentive;
    const NumberMarks& marks;
};

} // namespace

void fillResultsPage(ResultsPage& page, const ApplicationMethods& application,
                     const CalcResults& results, const SetupOptions& setup, IncentiveKind incentive,
                     const NumberMarks& marks) {
    PageFill fill(page, results, incentive, marks);
    const ControlMethod& driveMethod = application.drive();
    // Read once and used as the baseline for every savings row.
    const DriveTotal drive{results.*driveMethod.totalCost, results.*driveMethod.available};
    const QString noControl = QStringLiteral("No Speed Control");

    page[PageFLOWM].text = QString::fromLatin1(application.pageTitle);
    // Runs before the cost rows, so the loop below can show user curve rows again afterwards.
    fill.showOwnRows(application);
    // Row 1 is always the across-the-line case, and it is also compared against the drive.
    fill.costRow(1, noControl, results.AcrossLineAvailable, results.AcrossLineTotalCost);
    fill.savingsRows(1, noControl, QStringLiteral("No Control"), results.AcrossLineAvailable,
                     results.AcrossLineTotalCost, drive);
    for (const ControlMethod& method : application.methods) {
        // A method the setup switches off has its rows cleared, so amounts from an earlier fill do
        // not remain.
        if (!method.enabled(setup)) {
            fill.clearMethodRows(method);
            continue;
        }
        const bool available = results.*method.available;
        const double total = results.*method.totalCost;
        fill.costRow(method.costRow, method.costText(setup), available, total);
        if (method.userCurve)
            page[pageId(PageLINE1, method.costRow - 1)].visible = true;
        // The drive gets a cost row only, since it is the baseline of every savings row.
        if (!method.isDrive())
            fill.savingsRows(method.savingsRow, method.costText(setup), method.paybackText(setup),
                             available, total, drive);
    }
}

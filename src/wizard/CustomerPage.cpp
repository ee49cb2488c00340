/*
 * Builds step 1 of the wizard: a table of ten rows gives each customer field a caption and a
 * length-limited edit, placed top to bottom, and the edits are stored in `customer` by their field
 * so that EditCustomerFields can serve them as the program's customer fields. Beside them stand
 * two pictures, an explanation, the report layout and reset buttons, and, at the bottom, a note of
 * three parts that showNote hides or shows. clear and showNote act only on widgets the constructor
 * created, so they must not run before it.
 */
#include "wizard/CustomerPage.h"

#include "files/ProjectFile.h"
#include "widgets/ArtPicture.h"
#include "widgets/TLink.h"
#include "widgets/ThemeColors.h"
#include "wizard/BoundEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The ten customer edits as the customer fields of the program.
class EditCustomerFields : public CustomerFields {
public:
    // Holds a reference to the page's array, not a copy, so it reads and writes whatever edits the
    // page holds and must not outlive the page.
    explicit EditCustomerFields(const std::array<QLineEdit*, 10>& lineEdits) : edits(lineEdits) {}
    QString text(Field field) const override { return edits[field]->text(); }
    // showWhole raises the edit's length limit to the text's length, so a project file's longer
    // text is neither cut off nor refused.
    void setText(Field field, const QString& text) override { showWhole(edits[field], text); }

private:
    const std::array<QLineEdit*, 10>& edits;
};

} // namespace

CustomerPage::CustomerPage(QTabWidget* tabs)
    : WizardPage(tabs, 0, QStringLiteral("Step 1."), QStringLiteral("Customer Information")) {
    struct Row {
        CustomerFields::Field field;
        const char* name;
        const char* label;
        int maxLength;
    };
    // Each row's field is its index in `customer`, so the row order decides only where the row
    // sits. Telephone and fax take 35 characters; the rest take 60.
    const Row rows[] = {
        {CustomerFields::PROJECTNAME, "PROJECTNAME", "Project Name:", 60},
        {CustomerFields::Companyfor, "Companyfor", "Company:", 60},
        {CustomerFields::PREPFOR, "PREPFOR", "Name:", 60},
        {CustomerFields::Titlefor, "Titlefor", "Title:", 60},
        {CustomerFields::AddressFor, "AddressFor", "Address:", 60},
        {CustomerFields::ZipFor, "ZipFor", "City / State / Zip:", 60},
        {CustomerFields::CountryFor, "CountryFor", "Country:", 60},
        {CustomerFields::Telfor, "Telfor", "Telephone number:", 35},
        {CustomerFields::Faxfor, "Faxfor", "Fax number:", 35},
        {CustomerFields::EmailFor, "EmailFor", "E-Mail Address:", 60},
    };
    // Rows are 38 pixels apart: the first is at 62 and the tenth at 62 + 9 × 38 = 404, which ends
    // at 428, above the note at 452.
    int y = 62;
    for (const Row& row : rows) {
        QLabel* caption = label(this, QString::fromLatin1(row.label), 24, y, 140, 24,
                                Qt::AlignRight | Qt::AlignVCenter);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(row.name));
        // Field 0 means these are text edits: no key filter applies, only the typing limit.
        setTypingLimit(edit, row.maxLength);
        edit->setGeometry(172, y, 330, 24);
        // Ties the caption to its edit, so the edit is named by its caption.
        caption->setBuddy(edit);
        customer[row.field] = edit;
        y += 38;
    }
    QLineEdit* name = customer[CustomerFields::PROJECTNAME];
    name->setToolTip(QStringLiteral("Enter project name here"));
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);

    auto* picture = new ArtPicture(QStringLiteral(":/widgets/art/main.svg"), this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(548, 56, 420, 200);
    auto* mark = new ArtPicture(QStringLiteral(":/widgets/art/enervane.svg"), this);
    mark->setObjectName(QStringLiteral("Image2"));
    mark->setGeometry(548, 272, 56, 56);
    QLabel* text = label(this,
                         QStringLiteral("Please enter your customer's information on the left "
                                        "hand side of this screen. This information will be "
                                        "displayed together with the estimation results on the "
                                        "final report."),
                         616, 268, 352, 72, Qt::AlignLeft | Qt::AlignTop);
    text->setWordWrap(true);
    ReportLayout = button(this, QStringLiteral("ReportLayout"), QStringLiteral("&Report Layout"),
                          QStringLiteral("View/Edit Report layout"), 616, 356, 140);
    BitBtn20 = button(this, QStringLiteral("BitBtn20"), QStringLiteral("&Reset"),
                      QStringLiteral("Clear customer information"), 766, 356);
    BitBtn20->setAccessibleName(QStringLiteral("Reset customer information"));
    addNote();
    // Made once, from the filled array, so fields() works on these ten edits for as long as the
    // page lives.
    store = std::make_unique<EditCustomerFields>(customer);
}

CustomerPage::~CustomerPage() = default;

// The note's three parts sit in a left-aligned layout in their own strip, so the link follows
// straight after the sentence however wide the text is.
void CustomerPage::addNote() {
    auto* note = new QWidget(this);
    note->setObjectName(QStringLiteral("CustomerNote"));
    note->setGeometry(24, 452, 944, 24);
    auto* row = new QHBoxLayout(note);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    NOTE1 = new QLabel(QStringLiteral("NOTE:"), note);
    NOTE1->setObjectName(QStringLiteral("NOTE1"));
    QFont bold = NOTE1->font();
    bold.setBold(true);
    NOTE1->setFont(bold);
    // The red is kept where it reads on the strip's background and is shifted lighter or darker
    // where it does not.
    ThemeColors::setInk(NOTE1, ThemeColors::Red);
    NOTE2 = new QLabel(QStringLiteral("Customer information is currently disabled and will not "
                                      "show on the final report, to enable click "),
                       note);
    NOTE2->setObjectName(QStringLiteral("NOTE2"));
    NOTE3 = new TLink(note);
    NOTE3->setObjectName(QStringLiteral("NOTE3"));
    NOTE3->setText(QStringLiteral("here."));
    NOTE3->setToolTip(QStringLiteral("Click here to change customer information setting."));
    NOTE3->setAccessibleName(QStringLiteral("Change the customer information setting"));
    row->addWidget(NOTE1);
    row->addWidget(NOTE2);
    row->addWidget(NOTE3);
    row->addStretch();
}

// Each clear fires textChanged, and the handler setTypingLimit connected brings the edit's length
// limit back to its typing limit. For example, a project name of 75 characters from a file leaves
// a limit of 75; after clearing, the limit is 60 again.
void CustomerPage::clear() {
    for (CustomerFields::Field f :
         {CustomerFields::Companyfor, CustomerFields::PREPFOR, CustomerFields::Titlefor,
          CustomerFields::AddressFor, CustomerFields::ZipFor, CustomerFields::CountryFor,
          CustomerFields::Telfor, CustomerFields::Faxfor, CustomerFields::EmailFor,
          CustomerFields::PROJECTNAME})
        customer[f]->clear();
}

// Only the three labels are hidden; their strip stays in place, and its area stays empty.
void CustomerPage::showNote(bool shown) {
    NOTE1->setVisible(shown);
    NOTE2->setVisible(shown);
    NOTE3->setVisible(shown);
}

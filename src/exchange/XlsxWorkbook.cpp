/*
 * Builds an .xlsx file with libxlsxwriter inside a private temporary folder and returns its bytes.
 * The constructor opens the book there and makes one format per Style. addSheet turns a wanted
 * name into a unique, legal sheet name, and text and number write cells into sheets by index.
 * finish closes the book under the C locale and reads the file back. The temporary folder lives as
 * long as the object.
 */
#include "exchange/XlsxWorkbook.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <clocale>
#include <cmath>
#include <locale.h>

namespace {

constexpr int MaxSheetName = 31;

// libxlsxwriter writes its numbers with the C library, which follows the thread's locale: a
// program running under a locale with a decimal comma would write "0,95". While the workbook
// is written the thread uses the C locale.
class CLocale {
public:
    CLocale() : c(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr))) {
        if (c)
            previous = uselocale(c);
    }
    ~CLocale() {
        if (c) {
            // The previous thread locale is put back before the C locale is freed, so the thread
            // never runs on a freed locale.
            uselocale(previous);
            freelocale(c);
        }
    }
    CLocale(const CLocale&) = delete;
    CLocale& operator=(const CLocale&) = delete;

private:
    locale_t c = static_cast<locale_t>(nullptr);
    locale_t previous = static_cast<locale_t>(nullptr);
};

// Characters XML cannot hold, and those a sheet name may not have, become "_".
QString sheetNameFrom(const QString& wanted) {
    QString name;
    for (const char32_t c : wanted.toUcs4()) {
        // Characters below 0x20 and DEL cannot stand in XML, and the brackets, colon, star,
        // question mark and both slashes are refused in sheet names; "Q1/Q2: Fan" becomes "Q1_Q2_
        // Fan".
        const bool refused = c < 0x20 || c == 0x7f || c == U'[' || c == U']' || c == U':' ||
                             c == U'*' || c == U'?' || c == U'/' || c == U'\\';
        name += refused ? QStringLiteral("_") : QString::fromUcs4(&c, 1);
    }
    // Trimming comes first, so " 'Fan' " loses both its spaces and its quotes, because a sheet
    // name may not begin or end with an apostrophe.
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    return name;
}

// The first `count` characters (code points, as the spreadsheet counts them).
QString leftCharacters(const QString& text, int count) {
    const QList<uint> ucs4 = text.toUcs4();
    if (ucs4.size() <= count)
        return text;
    // Cutting the UCS-4 list keeps a surrogate pair whole, where cutting the UTF-16 string by
    // count could split it.
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(ucs4.constData()), count);
}

// Control characters other than tab and line feed are not allowed in a cell's XML.
QByteArray cellText(const QString& text) {
    QString clean = text;
    for (QChar& c : clean)
        if ((c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n')) ||
            c.unicode() == 0xfffe || c.unicode() == 0xffff)
            c = QChar(0xfffd);
    return clean.toUtf8();
}

// A literal text inside a number format: each character escaped.
QByteArray formatLiteral(const QString& text) {
    QByteArray literal;
    for (const QChar c : text) {
        // A double quote cannot be escaped this way and is dropped. With the symbol "$" the
        // literal is "\$", giving the Money format "\$#,##0".
        if (c == QLatin1Char('"') || c.unicode() < 0x20)
            continue;
        literal += '\\';
        literal += QString(c).toUtf8();
    }
    return literal;
}

} // namespace

struct XlsxWorkbook::Files {
    QTemporaryDir folder; // private (0700), removed with the workbook
    QByteArray bookName;
    QByteArray folderName;
};

XlsxWorkbook::XlsxWorkbook(const QString& currencySymbol) : files(std::make_unique<Files>()) {
    if (!files->folder.isValid()) {
        error = QStringLiteral("no private temporary folder for the workbook: ") +
                files->folder.errorString();
        return;
    }
    files->folderName = QFile::encodeName(files->folder.path());
    files->bookName = QFile::encodeName(files->folder.filePath(QStringLiteral("book.xlsx")));
    lxw_workbook_options options{};
    // libxlsxwriter puts its working files in the same private folder; the byte arrays it points
    // into live in Files, which outlives the book.
    options.tmpdir = files->folderName.data();
    book = workbook_new_opt(files->bookName.constData(), &options);
    if (!book) {
        error = QStringLiteral("the workbook could not be started");
        return;
    }
    const QByteArray symbol = formatLiteral(currencySymbol);
    // Ordered as the Style enum: Text and Heading get no number format, and Plain uses General.
    const std::array<QByteArray, StyleCount> codes = {
        QByteArray(),      QByteArray(), symbol + "#,##0", symbol + "#,##0.00",
        symbol + "0.0000", "#,##0.00",   "#,##0.00",       "#,##0",
        "General",         "0.0%",       "0.00\\%",        "0.000\" Years\"",
    };
    for (int style = 0; style < StyleCount; ++style) {
        lxw_format* f = workbook_add_format(book);
        if (style == Heading)
            format_set_bold(f);
        if (!codes[static_cast<std::size_t>(style)].isEmpty())
            format_set_num_format(f, codes[static_cast<std::size_t>(style)].constData());
        formats[static_cast<std::size_t>(style)] = f;
    }
}

XlsxWorkbook::~XlsxWorkbook() {
    if (book) {
        // A workbook that was never finished still has to be freed; nobody reads its file.
        const CLocale c;
        workbook_close(book);
    }
}

int XlsxWorkbook::addSheet(const QString& wanted) {
    if (!book)
        return -1;
    // A name left empty, such as "''" or one of spaces, becomes "Sheet".
    QString base = leftCharacters(sheetNameFrom(wanted), MaxSheetName);
    if (base.isEmpty())
        base = QStringLiteral("Sheet");
    // Excel keeps "History" for itself.
    if (base.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0)
        base += QLatin1Char('_');
    QString name = base;
    // usedNames holds lower-case names, so "Summary" and "SUMMARY" collide. A second "Summary"
    // becomes "Summary (2)"; a 31-character base loses four characters to make room for " (2)",
    // and the cut grows with longer suffixes.
    for (int n = 2; usedNames.contains(name.toLower()); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        name = leftCharacters(base, MaxSheetName - static_cast<int>(suffix.size())) + suffix;
    }
    usedNames.insert(name.toLower());
    const QByteArray utf8 = name.toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(book, utf8.constData());
    if (!sheet)
        return -1;
    sheets.append(sheet);
    names.append(name);
    return static_cast<int>(sheets.size()) - 1;
}

QString XlsxWorkbook::sheetName(int sheet) const {
    return names.value(sheet);
}

void XlsxWorkbook::text(int sheet, int row, int column, const QString& text, Style style) {
    if (sheet < 0 || sheet >= sheets.size())
        return;
    worksheet_write_string(sheets[sheet], static_cast<lxw_row_t>(row),
                           static_cast<lxw_col_t>(column), cellText(text).constData(),
                           format(style));
}

void XlsxWorkbook::number(int sheet, int row, int column, double value, Style style) {
    // A NaN or infinity is skipped because a number cell cannot hold it; an unknown sheet index is
    // ignored as in text.
    if (sheet < 0 || sheet >= sheets.size() || !std::isfinite(value))
        return;
    worksheet_write_number(sheets[sheet], static_cast<lxw_row_t>(row),
                           static_cast<lxw_col_t>(column), value, format(style));
}

void XlsxWorkbook::columnWidth(int sheet, int column, double width) {
    if (sheet < 0 || sheet >= sheets.size())
        return;
    worksheet_set_column(sheets[sheet], static_cast<lxw_col_t>(column),
                         static_cast<lxw_col_t>(column), width, nullptr);
}

QByteArray XlsxWorkbook::finish() {
    if (!book)
        return {};
    lxw_error result = LXW_NO_ERROR;
    {
        const CLocale c;
        result = workbook_close(book);
    }
    // workbook_close also frees the book, so the pointer is cleared whatever the result and the
    // destructor will not close it again.
    book = nullptr;
    if (result != LXW_NO_ERROR) {
        error = QStringLiteral("the workbook could not be written: ") +
                QString::fromUtf8(lxw_strerror(result));
        return {};
    }
    QFile file(QFile::decodeName(files->bookName));
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("the written workbook could not be read: ") + file.errorString();
        return {};
    }
    // The file is read while Files still exists; the folder and book.xlsx go when the workbook is
    // destroyed.
    return file.readAll();
}

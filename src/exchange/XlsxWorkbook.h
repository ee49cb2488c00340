#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

#include <array>
#include <memory>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// A spreadsheet written by libxlsxwriter: sheets of text cells and number cells, every number
// with a number format, never as text. libxlsxwriter writes to a file; the workbook is made in
// a private temporary folder and handed over as bytes, so that the one atomic writer puts it in
// place. The numbers are written with 16 significant digits and a point, whatever the locale.
class XlsxWorkbook {
public:
    enum Style {
        Text,
        Heading,       // bold text
        Money,         // the currency symbol, whole amounts with separators: $103,184
        MoneyCents,    // with cents: $12.14
        Price,         // currency per kWh with four decimals: $0.1000
        Hours,         // separators and two decimals: 8,760.00
        Decimal,       // two decimals with separators (shaft power, HP)
        Whole,         // whole numbers with separators (kWh, kg CO2)
        Plain,         // as the number is: 24, 2.5, 0.373
        Share,         // a fraction shown in percent: 95.0%
        PercentNumber, // a number of percent: 12.34%
        Years,         // 0.230 Years
        StyleCount
    };

    // Money formats show `currencySymbol`.
    explicit XlsxWorkbook(const QString& currencySymbol);
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    // False (with the reason) when the workbook could not be started.
    bool isValid() const { return book != nullptr; }
    QString errorText() const { return error; }

    // A new sheet named as near to `wanted` as a sheet may be named (at most 31 characters, none
    // of [ ] : * ? / \, different from every other sheet's name in any case); returns its index.
    int addSheet(const QString& wanted);
    // The name the sheet got.
    QString sheetName(int sheet) const;

    void text(int sheet, int row, int column, const QString& text, Style style = Text);
    // A number that is not finite is left out (the cell stays empty).
    void number(int sheet, int row, int column, double value, Style style);
    void columnWidth(int sheet, int column, double width);

    // Closes the workbook and gives the bytes of the .xlsx file; empty, with the reason in
    // errorText, when it could not be written. Nothing can be added afterwards.
    QByteArray finish();

private:
    struct Files;
    lxw_format* format(Style style) const { return formats[static_cast<std::size_t>(style)]; }

    std::unique_ptr<Files> files;
    lxw_workbook* book = nullptr;
    std::array<lxw_format*, StyleCount> formats{};
    QList<lxw_worksheet*> sheets;
    QStringList names;
    QSet<QString> usedNames; // lower case
    QString error;
};

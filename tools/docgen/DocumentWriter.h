#pragma once

#include <QString>

// Writes one of the program's documents as a US Letter PDF from its Markdown text: the first
// line "# Title" becomes the title band of the first page (with the program's icon), the rest
// is set in Arial with navy headings and ruled tables; every page carries the document's name
// and its page number, the last the maker's notice. False with `error` set when it fails.
bool writeDocumentPdf(const QString& markdown, const QString& iconFile, const QString& output,
                      QString* error);

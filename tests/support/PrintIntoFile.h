#pragma once

#include <QString>

class FakeDesktop;

// Every print dialog of the recording desktop directs its printer into the PDF file `pdf`
// before it answers, so that what was printed can be read back.
void printIntoFile(FakeDesktop& desktop, const QString& pdf);

#include "reports/HtmlWriter.h"

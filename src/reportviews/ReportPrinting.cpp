#include "reportviews/ReportPrinting.h"

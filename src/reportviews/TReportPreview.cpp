#include "reportviews/TReportPreview.h"

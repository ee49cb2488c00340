#include "reports/RtfWriter.h"

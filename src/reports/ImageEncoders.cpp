#include "reports/ImageEncoders.h"

#include "calcviews/TCALCREP.h"

#include "calc/Overview.h"

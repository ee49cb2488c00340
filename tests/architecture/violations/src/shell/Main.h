#pragma once

#include "wizard/Page.h"

#pragma once

#include "core/Model.h"
#include "shell/Main.h"

#include <QLabel>

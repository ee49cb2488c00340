#pragma once

// When a window builds its content (its pages, fields and pictures): with the window, so that
// every control is there at once (the default), or at its first show, so that a program with
// many hidden windows starts quickly. The window itself (its object name, caption and size)
// is always created at once.
enum class WindowContent { Built, OnFirstShow };

#pragma once

// windows.h without the parts this program never uses and without the min and max macros.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// The control operations have members of these names; the program calls the W functions by
// their full names.
#undef SetWindowText
#undef GetWindowText

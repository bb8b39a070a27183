#pragma once
// The browser build's stand-in for libunibreak's line-breaking call, whose source Debian's
// mirror here does not serve for a build of our own: the same names and values, answered by
// LineBreakWeb.cpp with a shorter rule set (breaks after spaces, between Japanese characters,
// never before closing marks nor after opening ones). Only the drawing of labels uses it.
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LINEBREAK_MUSTBREAK 0
#define LINEBREAK_ALLOWBREAK 1
#define LINEBREAK_NOBREAK 2
#define LINEBREAK_INSIDEACHAR 3

typedef unsigned char utf8_t;

void tt_simple_linebreaks(const utf8_t* s, size_t len, char* brks);

static inline void init_linebreak(void) {}
static inline void set_linebreaks_utf8(const utf8_t* s, size_t len, const char* lang, char* brks) {
    (void)lang;
    tt_simple_linebreaks(s, len, brks);
}

#ifdef __cplusplus
}
#endif

// The interface language as the framework's windows are told it: 0
// Japanese, 1 English. A hand-edited settings file may hold any other
// value, which every window must take without harm.
#ifndef KOV_LANG_H
#define KOV_LANG_H

#include <SupportDefs.h>

// The same type as the application's own TLang (a repeated typedef of the
// same type is allowed), so both headers can meet in one file.
typedef int32 TLang;

#endif	// KOV_LANG_H

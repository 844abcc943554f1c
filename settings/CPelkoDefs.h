// Program-wide constants and the interface language type.
#ifndef CPELKO_DEFS_H
#define CPELKO_DEFS_H

#include <SupportDefs.h>

extern const char gcAppName[];
extern const char gcAppVer[];
extern const char gcSignature[];
extern const char gcBuild[];
// The maker's web page, opened from the Help menu.
extern const char gcAuthorWebURL[];
// The help document beside the executable.
extern const char gcHelpFile[];

// The interface language. The preferences file may hold other values;
// they are kept as stored and mapped by the catalog loader.
typedef int32 TLang;

enum {
	LANG_JAPANESE = 0,
	LANG_ENGLISH = 1
};

// Entries of LLM_FNAMES, indexed by TLang.
const int32 gcLLMFileCount = 32;

// The catalog file of each language: "" means the catalog built into the
// application's resources; a null entry is a language without a catalog.
extern const char* const LLM_FNAMES[gcLLMFileCount];

#endif	// CPELKO_DEFS_H

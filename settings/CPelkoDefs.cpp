/*
 * Defines the program's identity strings and its catalog file table.
 */
#include "settings/CPelkoDefs.h"

const char gcAppName[] = "みっぷるとんぺるこぉ";
// PELKO_VERSION must expand to a string literal, or the two won't join.
const char gcAppVer[] = "Ver " PELKO_VERSION;
const char gcSignature[] = "application/x-vnd.KOVANI-MippletonPelko";
const char gcBuild[] = "2000.06.25.Su";
const char gcAuthorWebURL[] = "https://www.example.com/kovani/";
const char gcHelpFile[] = "CPelko.htm";

// Order must follow TLang: LANG_ENGLISH is 1, so it picks the second entry.
const char* const LLM_FNAMES[gcLLMFileCount] = {
	"",
	"CPelko_Eng.llm",
	// the rest null: no catalog
};

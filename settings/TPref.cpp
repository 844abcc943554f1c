#include "settings/TPref.h"


TPref::TPref()
	:
	fAutoFill(true),
	fLang(LANG_ENGLISH)
{
}


TPref::~TPref()
{
}


bool
TPref::Archive(BMessage* msg)
{
	TArchivable::Archive(msg);
	bool added = msg->AddBool("pbAF", fAutoFill) == B_OK;
	added = msg->AddInt32("pxLg", fLang) == B_OK && added;
	return added;
}


bool
TPref::Unarchive(const BMessage& msg)
{
	TArchivable::Unarchive(msg);

	bool autoFill = fAutoFill;
	bool found = FindBool(msg, "pbAF", &autoFill) == B_OK;
	fAutoFill = autoFill;

	// Any stored language is kept, also one without a catalog of its own:
	// the catalog loader decides what to show for it.
	TLang lang = fLang;
	found = FindInt32(msg, "pxLg", &lang) == B_OK && found;
	fLang = lang;
	return found;
}

/*
 * Splits the start path into folder and name, both empty until AnaExePath runs.
 */
#include "settings/TAppPrivacy.h"

#include "lib/KOVPathUtils.h"


TAppPrivacy::TAppPrivacy()
{
}


void
TAppPrivacy::AnaExePath(const char* path)
{
	// A std::string must not be built from null.
	const std::string started = path != nullptr ? path : "";
	fExeName.SetTo(extract_file_name(started).c_str());
	fExePath.SetTo(extract_file_path(started).c_str());
}


BString
TAppPrivacy::ExePath() const
{
	return fExePath;
}


BString
TAppPrivacy::ExeName() const
{
	return fExeName;
}

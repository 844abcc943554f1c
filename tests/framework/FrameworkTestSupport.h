// Helpers for the dialog framework's tests: the application's real
// catalogs, so that the dialogs are shown with the texts the program
// gives them.
#ifndef PELKO_FRAMEWORK_TEST_SUPPORT_H
#define PELKO_FRAMEWORK_TEST_SUPPORT_H

#include <memory>
#include <string>

#include "framework/KOVLang.h"
#include "lang/CPelkoMsgIDs.h"
#include "lang/TCPelkoLLM.h"

namespace pelko_test {

// The built-in Japanese catalog (from the resources attached to the test
// program) or the English catalog file of the build; nullptr when it
// cannot be loaded.
inline std::unique_ptr<TCPelkoLLM>
LoadCatalog(TLang language)
{
	auto catalog = std::make_unique<TCPelkoLLM>();
	const std::string folder = std::string(PELKO_BINARY_DIR) + "/";
	const bool loaded = language == 1
		? catalog->Load(folder.c_str(), "CPelko_Eng.llm")
		: catalog->Load("", "");
	if (!loaded || catalog->Msg(kMsgAppName)[0] == '\0')
		return nullptr;
	return catalog;
}

}	// namespace pelko_test

#endif	// PELKO_FRAMEWORK_TEST_SUPPORT_H

#include "lang/TLLM.h"

#include "lang/TRsrcMsg.h"
#include "lib/KOVDesktop.h"
#include "lib/TBaseDir.h"

#include <Entry.h>
#include <Message.h>
#include <String.h>
#include <TypeConstants.h>

#include <map>
#include <string>
#include <utility>

namespace {

// The catalog's name in the resources and in the catalog file.
const char kCatalogName[] = "LLM";
// The field that holds the texts, item i being message i.
const char kTextsField[] = "zcLM";

// Any language other than English reports its failures in Japanese.
const int32 kEnglish = 1;

// The alerts of a failed load do not come from a catalog: the catalog is
// what failed.
const char kJapaneseFailure[]
	= "日本語メッセージがロードできません。\n"
		"実行ファイルが壊れている可能性があります。";
const char kJapaneseButton[] = "ＯＫ";
const char kEnglishFailure[] = "Could not load the language file:\n";
const char kEnglishButton[] = "OK";


bool
has_text(const char* text)
{
	return text != NULL && text[0] != '\0';
}


// Where the catalog file of dir and fname is looked for, as the user
// should be told it.
BString
catalog_path(const char* dir, const char* fname)
{
	BString path;
	if (has_text(fname) && fname[0] == '/')
		return BString(fname);
	path = dir != NULL ? dir : "";
	if (path.Length() > 0 && path[path.Length() - 1] != '/')
		path += '/';
	path += fname != NULL ? fname : "";
	return path;
}

}	// namespace


struct TLLM::Catalog {
	std::vector<std::string>	texts;
	std::map<int, std::string>	composed;

	// Every item of the texts field keeps its number: an item that is not
	// a proper text gives "" rather than shifting the ones after it.
	void TakeTexts(const BMessage& message)
	{
		type_code type = 0;
		int32 count = 0;
		if (message.GetInfo(kTextsField, &type, &count) != B_OK
			|| type != B_STRING_TYPE)
			return;
		texts.reserve(size_t(count));
		for (int32 i = 0; i < count; i++) {
			const char* text = NULL;
			if (message.FindString(kTextsField, i, &text) != B_OK)
				text = "";
			texts.emplace_back(text);
		}
	}
};


thread_local const TLLM* TLLM::sBuilder = NULL;
thread_local TLLM::Catalog* TLLM::sBuilding = NULL;


TLLM::TLLM()
	:
	fCurrent(NULL)
{
	_Publish(std::make_unique<Catalog>());
}


TLLM::~TLLM()
{
}


bool
TLLM::GenerateRelativeMsg()
{
	return true;
}


const char*
TLLM::Msg(int id)
{
	const Catalog& catalog = _Visible();
	if (id < 0 || size_t(id) >= catalog.texts.size())
		return "";
	return catalog.texts[size_t(id)].c_str();
}


bool
TLLM::Load(const char* dir, const char* fname)
{
	TRsrcMsg reader;
	if (has_text(dir) && has_text(fname)) {
		// A file that does not exist simply fails to be read below.
		BEntry entry;
		get_entry(fname, &entry, BD_GIVEN_DIR, dir);
		reader.SetTo(entry);
	}

	BMessage message;
	const bool ok = reader.GetMessage(kCatalogName, &message);
	if (!ok) {
		// Whatever the file was, the built-in catalog takes its place.
		reader.Unset();
		message.MakeEmpty();
		if (!reader.GetMessage(kCatalogName, &message))
			message.MakeEmpty();
	}

	std::unique_ptr<Catalog> catalog = std::make_unique<Catalog>();
	catalog->TakeTexts(message);

	std::lock_guard<std::mutex> lock(fLoadLock);
	sBuilder = this;
	sBuilding = catalog.get();
	GenerateRelativeMsg();
	sBuilder = NULL;
	sBuilding = NULL;
	_Publish(std::move(catalog));
	return ok;
}


bool
TLLM::Load(const char* dir, const char* const* fnames, int32 count,
	int32 lang)
{
	// A language without an entry (a hand-edited settings file) has no
	// file: it gets the built-in catalog.
	const char* fname = NULL;
	if (fnames != NULL && lang >= 0 && lang < count)
		fname = fnames[lang];

	const bool ok = Load(dir, fname);
	if (ok)
		return true;

	if (lang == kEnglish) {
		BString text(kEnglishFailure);
		text += catalog_path(dir, fname);
		show_msg("", text.String(), kEnglishButton, B_WARNING_ALERT);
	} else
		show_msg("", kJapaneseFailure, kJapaneseButton, B_WARNING_ALERT);
	return false;
}


bool
TLLM::SetComposedMsg(int id, const char* text)
{
	if (sBuilder != this || sBuilding == NULL)
		return false;
	sBuilding->composed[id] = text != NULL ? text : "";
	return true;
}


const char*
TLLM::ComposedMsg(int id)
{
	const Catalog& catalog = _Visible();
	auto found = catalog.composed.find(id);
	return found != catalog.composed.end() ? found->second.c_str() : "";
}


const TLLM::Catalog&
TLLM::_Visible() const
{
	if (sBuilder == this && sBuilding != NULL)
		return *sBuilding;
	return *fCurrent.load(std::memory_order_acquire);
}


void
TLLM::_Publish(std::unique_ptr<Catalog> catalog)
{
	// Texts of a published catalog never change again; the release makes
	// them whole for every reader that sees the pointer.
	const Catalog* published = catalog.get();
	fCatalogs.push_back(std::move(catalog));
	fCurrent.store(published, std::memory_order_release);
}

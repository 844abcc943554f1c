// mkresources: compiles the readable sources of the application's
// resources (resources/) into the files the build ships.
//
//   mkresources app OUT.rsrc APP_INFO LARGE_ICON MINI_ICON CATALOG
//       the resource file that is attached to the executable: identity,
//       icons and the built-in catalog
//   mkresources catalog OUT.llm CATALOG
//       a catalog file: a flattened message whose field "LLM" holds the
//       catalog message
//   mkresources icon OUT.png SIDE APP.rsrc
//       the application's icon from its compiled resources, SIDE x SIDE
//       pixels, for the desktop's icon themes
//
// Every failure prints one line on standard error and exits with status 2;
// the output is replaced only when it was written completely.

#include <AppDefs.h>
#include <File.h>
#include <Message.h>
#include <Resources.h>
#include <TypeConstants.h>

#include "AppInfoSource.h"
#include "CatalogSource.h"
#include "IconExport.h"
#include "IconSource.h"
#include "SourceFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const int kFailure = 2;

const int32 kAppResourceID = 1;
const int32 kTypeResourceID = 2;
const int32 kIconResourceID = 101;
const int32 kCatalogResourceID = 2000;
const int kLargeIconSide = 32;
const int kMiniIconSide = 16;
const char* const kCatalogField = "zcLM";
const char* const kCatalogName = "LLM";


[[noreturn]] void
fail(const std::string& message)
{
	throw std::runtime_error(message);
}


void
check(status_t status, const std::string& what)
{
	if (status != B_OK)
		fail(what + " failed (error " + std::to_string(status) + ")");
}


std::vector<uint8>
flatten(const BMessage& message)
{
	ssize_t size = message.FlattenedSize();
	if (size < 0)
		fail("cannot flatten a message");
	std::vector<uint8> bytes(static_cast<size_t>(size));
	check(message.Flatten(reinterpret_cast<char*>(bytes.data()), size),
		"flattening a message");
	return bytes;
}


// The catalog message: one string item per message number, in order.
BMessage
catalog_message(const CatalogSource& catalog)
{
	BMessage message(B_SIMPLE_DATA);
	for (const std::string& text : catalog.Texts())
		check(message.AddString(kCatalogField, text.c_str()), "adding a text");
	return message;
}


std::vector<uint8>
text_with_nul(const std::string& text)
{
	std::vector<uint8> bytes(text.begin(), text.end());
	bytes.push_back(0);
	return bytes;
}


const IconSource&
checked_icon(const IconSource& icon, int side, const std::string& path)
{
	if (icon.Width() != side || icon.Height() != side) {
		fail(path + ": the icon must be " + std::to_string(side) + " x "
			+ std::to_string(side));
	}
	return icon;
}


// Writes the output under a temporary name beside it and renames it into
// place once complete, so that a failed build never leaves a file that
// looks finished.
class Output {
public:
	explicit Output(const std::string& path)
		:
		fPath(path),
		fTemporary(path + ".partial")
	{
		status_t status = fFile.SetTo(fTemporary.c_str(),
			B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
		if (status != B_OK)
			fail("cannot create " + fTemporary);
	}

	~Output()
	{
		if (!fDone)
			unlink(fTemporary.c_str());
	}

	BFile& File() { return fFile; }

	void Commit()
	{
		check(fFile.Sync(), "writing " + fTemporary);
		fFile.Unset();
		if (rename(fTemporary.c_str(), fPath.c_str()) != 0)
			fail("cannot rename " + fTemporary + " to " + fPath);
		fDone = true;
	}

private:
	std::string	fPath;
	std::string	fTemporary;
	BFile		fFile;
	bool		fDone = false;
};


struct Resource {
	type_code			type;
	int32				id;
	const char*			name;
	std::vector<uint8>	data;
};


void
make_app_resources(const char* outPath, const char* appInfoPath,
	const char* largeIconPath, const char* miniIconPath,
	const char* catalogPath)
{
	AppInfoSource info(appInfoPath);
	IconSource largeIcon(largeIconPath);
	IconSource miniIcon(miniIconPath);
	CatalogSource catalog(catalogPath);

	std::vector<uint8> flags(4);
	for (int i = 0; i < 4; i++)
		flags[i] = uint8(info.Flags() >> (8 * i));

	// In the order of the original platform's table of application
	// resources, the catalog last.
	const std::vector<Resource> resources = {
		{ B_MIME_STRING_TYPE, kAppResourceID, "BEOS:APP_SIG",
			text_with_nul(info.Signature()) },
		{ B_MIME_STRING_TYPE, kTypeResourceID, "BEOS:TYPE",
			text_with_nul(info.FileType()) },
		{ B_APP_FLAGS_TYPE, kAppResourceID, "BEOS:APP_FLAGS", flags },
		{ B_VERSION_INFO_TYPE, kAppResourceID, "BEOS:APP_VERSION",
			info.VersionRecord() },
		{ B_MESSAGE_TYPE, kAppResourceID, "BEOS:FILE_TYPES",
			flatten(BMessage()) },
		{ B_LARGE_ICON_TYPE, kIconResourceID, "BEOS:L:STD_ICON",
			checked_icon(largeIcon, kLargeIconSide, largeIconPath).Pixels() },
		{ B_MINI_ICON_TYPE, kIconResourceID, "BEOS:M:STD_ICON",
			checked_icon(miniIcon, kMiniIconSide, miniIconPath).Pixels() },
		{ B_RAW_TYPE, kCatalogResourceID, kCatalogName,
			flatten(catalog_message(catalog)) },
	};

	Output output(outPath);
	{
		BResources file(&output.File(), true);
		check(file.InitCheck(), "starting the resource file");
		check(file.PlanResourceCount(int32(resources.size())),
			"planning the resource file");
		for (const Resource& resource : resources) {
			check(file.AddResource(resource.type, resource.id,
				resource.data.data(), resource.data.size(), resource.name),
				std::string("adding ") + resource.name);
		}
		check(file.Sync(), "writing the resource file");
	}
	output.Commit();
}


void
make_catalog_file(const char* outPath, const char* catalogPath)
{
	CatalogSource catalog(catalogPath);
	BMessage outer;
	BMessage inner = catalog_message(catalog);
	check(outer.AddMessage(kCatalogName, &inner), "adding the catalog");
	std::vector<uint8> bytes = flatten(outer);

	Output output(outPath);
	ssize_t written = output.File().WriteAt(0, bytes.data(), bytes.size());
	if (written != ssize_t(bytes.size()))
		fail(std::string("cannot write ") + outPath);
	output.Commit();
}


int
parse_side(const char* text)
{
	char* end = nullptr;
	const long side = strtol(text, &end, 10);
	if (text[0] == '\0' || *end != '\0' || side <= 0 || side > INT32_MAX)
		fail(std::string("bad icon side '") + text + "'");
	return int(side);
}


void
run(int argc, char** argv)
{
	const std::string command = argc > 1 ? argv[1] : "";
	if (command == "app" && argc == 7)
		make_app_resources(argv[2], argv[3], argv[4], argv[5], argv[6]);
	else if (command == "catalog" && argc == 4)
		make_catalog_file(argv[2], argv[3]);
	else if (command == "icon" && argc == 5)
		export_icon_png(argv[4], parse_side(argv[3]), argv[2]);
	else {
		fail("usage: mkresources app OUT APP_INFO LARGE_ICON MINI_ICON CATALOG"
			" | mkresources catalog OUT CATALOG"
			" | mkresources icon OUT.png SIDE APP.rsrc");
	}
}

}	// namespace


int
main(int argc, char** argv)
{
	try {
		run(argc, argv);
		return 0;
	} catch (const std::exception& error) {
		fprintf(stderr, "mkresources: %s\n", error.what());
		return kFailure;
	}
}

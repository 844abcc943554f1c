// mkresources: turns the readable sources of the application's resources
// (resources/) into what a resource definition cannot express itself; the
// definition resources/CPelko.rdef, compiled by rsrc, brings them in.
//
//   mkresources icon-bytes OUT SIDE ICON
//       an icon drawn as text as the raw bytes of a SIDE x SIDE icon
//       resource: one colour-map index per pixel, rows top to bottom
//   mkresources catalog-message OUT CATALOG
//       a catalog's texts as the flattened catalog message the program
//       carries as its built-in catalog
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


void
write_file(const char* outPath, const std::vector<uint8>& bytes)
{
	Output output(outPath);
	ssize_t written = output.File().WriteAt(0, bytes.data(), bytes.size());
	if (written != ssize_t(bytes.size()))
		fail(std::string("cannot write ") + outPath);
	output.Commit();
}


void
make_icon_bytes(const char* outPath, int side, const char* iconPath)
{
	IconSource icon(iconPath);
	write_file(outPath, checked_icon(icon, side, iconPath).Pixels());
}


void
make_catalog_message(const char* outPath, const char* catalogPath)
{
	CatalogSource catalog(catalogPath);
	write_file(outPath, flatten(catalog_message(catalog)));
}


void
make_catalog_file(const char* outPath, const char* catalogPath)
{
	CatalogSource catalog(catalogPath);
	BMessage outer;
	BMessage inner = catalog_message(catalog);
	check(outer.AddMessage(kCatalogName, &inner), "adding the catalog");
	write_file(outPath, flatten(outer));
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
	if (command == "icon-bytes" && argc == 5)
		make_icon_bytes(argv[2], parse_side(argv[3]), argv[4]);
	else if (command == "catalog-message" && argc == 4)
		make_catalog_message(argv[2], argv[3]);
	else if (command == "catalog" && argc == 4)
		make_catalog_file(argv[2], argv[3]);
	else if (command == "icon" && argc == 5)
		export_icon_png(argv[4], parse_side(argv[3]), argv[2]);
	else {
		fail("usage: mkresources icon-bytes OUT SIDE ICON"
			" | mkresources catalog-message OUT CATALOG"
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

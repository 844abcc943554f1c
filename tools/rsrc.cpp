// rsrc: lists, extracts, attaches and packs the resources of resource files
// and ELF executables, and turns them into their text form and back; lists,
// extracts and decompiles those of the PowerPC version's files.
//
//   rsrc list FILE
//   rsrc extract FILE TYPE ID OUTFILE      (OUTFILE "-": standard output)
//   rsrc attach EXECUTABLE RSRCFILE
//   rsrc pack [--start N] [--type TYPE] OUT FILE...
//   rsrc pack [--start N] [--type TYPE] --rdef OUT.rdef FILE...
//   rsrc compile [-I DIR]... [--auto-names] [--merge] [--cpp] [-o OUT]
//                FILE.rdef...
//   rsrc decompile [-o OUT.rdef] [--import-dir DIR] FILE
//
// TYPE is a four-character code (RAWT) or a number (0x52415754), ID a
// decimal number. Only regular files are read. Every
// failure prints one line on standard error and exits with status 2;
// "rsrc help" (or -h, --help) prints the usage, --version the version.

#include <File.h>
#include <Resources.h>
#include <SupportDefs.h>

#include <Errors.h>
#include <FileReplacement.h>

#include "RsrcArguments.h"
#include "RsrcCompile.h"
#include "RsrcDecompile.h"
#include "RsrcPack.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const size_t kChunk = 1024 * 1024;

const char* const kUsage =
	"usage: rsrc list FILE\n"
	"       rsrc extract FILE TYPE ID OUTFILE\n"
	"       rsrc attach EXECUTABLE RSRCFILE\n"
	"       rsrc pack [--start N] [--type TYPE] OUT FILE...\n"
	"       rsrc pack [--start N] [--type TYPE] --rdef OUT.rdef FILE...\n"
	"       rsrc compile [-I DIR]... [--auto-names] [--merge] [--cpp]\n"
	"                    [-o OUT] FILE.rdef...\n"
	"       rsrc decompile [-o OUT.rdef] [--import-dir DIR] FILE\n"
	"       rsrc help | -h | --help | --version\n"
	"TYPE: four characters (RAWT) or a number; OUTFILE \"-\": standard output\n"
	"Options stand anywhere; \"--\" ends them.\n";


std::string
describe(status_t status)
{
	return rsrc_describe(status);
}


std::string
type_to_string(type_code type)
{
	char chars[4] = { char(type >> 24), char(type >> 16), char(type >> 8),
		char(type) };
	for (char c : chars) {
		if (c <= ' ' || c > '~') {
			char text[16];
			snprintf(text, sizeof(text), "0x%08" PRIx32, type);
			return text;
		}
	}
	return std::string(chars, 4);
}


// Names may hold anything; the listing keeps one resource per line.
std::string
printable_name(const char* name)
{
	std::string text;
	for (const char* c = name; *c != '\0'; c++) {
		unsigned char byte = static_cast<unsigned char>(*c);
		if (byte == '\\') {
			text += "\\\\";
		} else if (byte < 0x20 || byte == 0x7f) {
			char escaped[8];
			snprintf(escaped, sizeof(escaped), "\\x%02x", byte);
			text += escaped;
		} else {
			text += char(byte);
		}
	}
	return text;
}


[[noreturn]] void
fail_on(const char* what, const char* path, status_t status)
{
	rsrc_fail(std::string(what) + " '" + path + "': " + describe(status));
}


// Only regular files are read: a pipe or a device would block or read as
// an empty file. The file says what it is instead ("is a named pipe, not
// a file").
void
open_input(BFile& file, const char* path)
{
	status_t status = file.SetTo(path, B_READ_ONLY);
	if (status != B_OK)
		fail_on("cannot open", path, status);
}


// A write that failed while the file was written in its own place leaves
// its complete new content elsewhere; the user must hear where.
[[noreturn]] void
fail_writing(const FileReplacement& replacement, const char* path,
	status_t status)
{
	std::string message = std::string("cannot write '") + path + "': "
		+ describe(status);
	if (replacement.RescuePath()[0] != '\0') {
		message += std::string(" (its complete content is kept in '")
			+ replacement.RescuePath() + "')";
	}
	rsrc_fail(message);
}


void
open_resources(BResources& resources, BFile& file, const char* path)
{
	open_input(file, path);
	status_t status = resources.SetTo(&file);
	if (status != B_OK)
		fail_on("cannot read resources of", path, status);
}


int
list(const char* path)
{
	BFile file;
	BResources resources;
	open_resources(resources, file, path);

	type_code type;
	int32 id;
	const char* name;
	size_t size;
	for (int32 i = 0; resources.GetResourceInfo(i, &type, &id, &name, &size);
			i++) {
		printf("%-10s %11" PRId32 " %10zu %s\n", type_to_string(type).c_str(),
			id, size, printable_name(name).c_str());
	}
	if (fflush(stdout) != 0 || ferror(stdout))
		rsrc_fail("cannot write the listing");
	return 0;
}


void
write_all(int fd, const uint8* data, size_t size)
{
	while (size > 0) {
		ssize_t done = write(fd, data, size);
		if (done < 0 && errno == EINTR)
			continue;
		if (done <= 0) {
			rsrc_fail(std::string("cannot write to standard output: ")
				+ be_strerror(done < 0 ? be_status_from_errno(errno)
					: B_IO_ERROR));
		}
		data += done;
		size -= size_t(done);
	}
}


// Hands the resource's bytes to consume in pieces, so that a large
// resource never sits in memory whole.
template<typename Consume>
void
read_resource(BResources& resources, type_code type, int32 id, size_t size,
	Consume&& consume)
{
	std::vector<uint8> buffer(std::min(size, kChunk));
	for (size_t done = 0; done < size;) {
		size_t chunk = std::min(size - done, kChunk);
		status_t status = resources.ReadResource(type, id, buffer.data(),
			off_t(done), chunk);
		if (status != B_OK) {
			rsrc_fail(std::string("cannot read the resource: ")
				+ describe(status));
		}
		consume(buffer.data(), done, chunk);
		done += chunk;
	}
}


int
extract(const char* path, const char* typeText, const char* idText,
	const char* outPath)
{
	type_code type = rsrc_parse_type(typeText, rsrc_fail);
	int32 id = rsrc_parse_id(idText, "ID", rsrc_fail);

	BFile file;
	BResources resources;
	open_resources(resources, file, path);
	size_t size = 0;
	if (!resources.GetResourceInfo(type, id, (const char**)NULL, &size)) {
		rsrc_fail(std::string("no resource ") + type_to_string(type) + " "
			+ idText + " in '" + path + "'");
	}

	if (strcmp(outPath, "-") == 0) {
		// Standard output may be a pipe: written in order, never sought.
		read_resource(resources, type, id, size,
			[](const uint8* data, size_t, size_t chunk) {
				write_all(STDOUT_FILENO, data, chunk);
			});
		return 0;
	}

	// The output may be the input under any name: the replacement reads
	// nothing of it and changes it only once the new content is complete.
	FileReplacement replacement;
	status_t status = replacement.Begin(outPath);
	if (status != B_OK)
		fail_writing(replacement, outPath, status);
	BFile& out = replacement.File();
	// In order and never sought: the output may be a pipe or a device.
	auto write = [&](const uint8* data, size_t, size_t chunk) {
		const status_t written = out.WriteExactly(data, chunk);
		if (written != B_OK)
			fail_on("cannot write", outPath, written);
	};
	read_resource(resources, type, id, size, write);
	status = replacement.Commit();
	if (status != B_OK)
		fail_writing(replacement, outPath, status);
	return 0;
}


// Attaching strips what the executable had: a file without resources of
// its own would leave it with none, so it is refused.
void
require_resource_block(BFile& file, const char* path)
{
	bool hasBlock = false;
	status_t status = BResources::HasResourceBlock(&file, &hasBlock);
	if (status != B_OK)
		fail_on("cannot read resources of", path, status);
	if (!hasBlock)
		rsrc_fail(std::string("'") + path + "' is not a resource file");
}


// The PowerPC version's files (PEF executables and resource files) are
// read, never written: their numbers are big-endian.
void
refuse_powerpc(const BResources& resources, const char* path)
{
	if (resources.IsBigEndian()) {
		rsrc_fail(std::string("'") + path + "' is a PowerPC file: rsrc reads those"
			" but attaches only x86 resources to ELF executables");
	}
}


int
attach(const char* executable, const char* rsrcPath)
{
	BFile rsrcFile;
	open_input(rsrcFile, rsrcPath);
	require_resource_block(rsrcFile, rsrcPath);
	BResources resources;
	status_t status = resources.SetTo(&rsrcFile);
	if (status != B_OK)
		fail_on("cannot read resources of", rsrcPath, status);
	refuse_powerpc(resources, rsrcPath);

	BFile exe;
	open_input(exe, executable);
	refuse_powerpc(BResources(&exe), executable);
	uint64 hostEnd = 0;
	uint64 resourcesStart = 0;
	status = BResources::LocateInElf(&exe, &hostEnd, &resourcesStart);
	if (status != B_OK) {
		rsrc_fail(std::string("'") + executable + "' is not an ELF file: "
			+ describe(status));
	}

	// The program is never seen half written, and the resource file may
	// be the program itself under any name: everything is read from the
	// files as they were, and the program changes only once the new
	// content is complete.
	FileReplacement replacement;
	status = replacement.BeginKeepingContent(executable);
	if (status != B_OK)
		fail_writing(replacement, executable, status);
	BFile& out = replacement.File();
	if (!replacement.InPlace()) {
		status = BResources::CopyHost(&exe, &out, hostEnd);
		// Shorter than a moment ago: the program is at fault.
		if (status == B_PARTIAL_READ)
			fail_on("cannot read", executable, status);
	}
	// Old resources cut off; the padding up to the aligned start is a
	// hole, not written zeros.
	if (status == B_OK)
		status = out.SetSize(off_t(hostEnd));
	if (status == B_OK)
		status = out.SetSize(off_t(resourcesStart));
	if (status == B_OK)
		status = resources.WriteTo(&out);
	if (status == B_PARTIAL_READ)
		fail_on("cannot read", rsrcPath, status);
	if (status == B_OK)
		status = replacement.Commit();
	if (status != B_OK)
		fail_writing(replacement, executable, status);
	return 0;
}


int
run(int argc, char** argv)
{
	if (argc < 2)
		rsrc_fail("no command given (rsrc help shows the commands)");
	for (int i = 1; i < argc && strcmp(argv[i], "--") != 0; i++) {
		if (strcmp(argv[i], "-h") == 0 || strcmp(argv[i], "--help") == 0) {
			fputs(kUsage, stdout);
			return 0;
		}
		if (strcmp(argv[i], "--version") == 0) {
			printf("rsrc (Mippleton Pelko) Ver %s\n", PELKO_VERSION);
			return 0;
		}
	}
	const std::string command = argv[1];
	if (command == "help") {
		fputs(kUsage, stdout);
		return 0;
	}
	if (command == "list") {
		if (argc != 3)
			rsrc_fail("usage: rsrc list FILE");
		return list(argv[2]);
	}
	if (command == "extract") {
		if (argc != 6)
			rsrc_fail("usage: rsrc extract FILE TYPE ID OUTFILE");
		return extract(argv[2], argv[3], argv[4], argv[5]);
	}
	if (command == "attach") {
		if (argc != 4)
			rsrc_fail("usage: rsrc attach EXECUTABLE RSRCFILE");
		return attach(argv[2], argv[3]);
	}
	if (command == "pack")
		return rsrc_pack(argc - 2, argv + 2);
	if (command == "compile")
		return rsrc_compile(argc - 2, argv + 2);
	if (command == "decompile")
		return rsrc_decompile(argc - 2, argv + 2);
	rsrc_fail("unknown command '" + command + "' (rsrc help shows the commands)");
}

}	// namespace


int
main(int argc, char** argv)
{
	FileReplacement::RemoveTemporaryFilesOnInterrupt();
	try {
		return run(argc, argv);
	} catch (const RsrcFailure& failure) {
		fprintf(stderr, "rsrc: %s\n", failure.message.c_str());
		return kRsrcFailureStatus;
	} catch (const std::exception& error) {
		fprintf(stderr, "rsrc: %s\n", error.what());
		return kRsrcFailureStatus;
	}
}

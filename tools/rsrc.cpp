// rsrc: lists, extracts and attaches the resources of resource files and
// ELF executables.
//
//   rsrc list FILE
//   rsrc extract FILE TYPE ID OUTFILE      (OUTFILE "-": standard output)
//   rsrc attach EXECUTABLE RSRCFILE
//   rsrc pack [--start N] [--type TYPE] OUT FILE...
//
// TYPE is a four-character code (RAWT) or a number (0x52415754). Every
// failure prints one line on standard error and exits with status 2;
// "rsrc help" prints the usage.

#include <File.h>
#include <Resources.h>
#include <SupportDefs.h>

#include "ElfLocator.h"
#include "ResourceIO.h"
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

#include <libgen.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const int kFailure = 2;
const size_t kChunk = 1024 * 1024;

const char* const kUsage =
	"usage: rsrc list FILE\n"
	"       rsrc extract FILE TYPE ID OUTFILE\n"
	"       rsrc attach EXECUTABLE RSRCFILE\n"
	"       rsrc pack [--start N] [--type TYPE] OUT FILE...\n"
	"TYPE: four characters (RAWT) or a number; OUTFILE \"-\": standard output\n";


// Thrown with the one line to print; main turns it into exit status 2.
struct Failure {
	std::string message;
};


[[noreturn]] void
fail(const std::string& message)
{
	throw Failure{message};
}


std::string
describe(status_t status)
{
	switch (status) {
		case B_BAD_DATA:
			return "not a resource file or ELF file, or damaged";
		case B_ENTRY_NOT_FOUND:
		case B_FILE_NOT_FOUND:
			return "no such file";
		case B_PERMISSION_DENIED:
			return "permission denied";
		case B_IS_A_DIRECTORY:
			return "is a folder";
		case B_FILE_TOO_LARGE:
			return "resources larger than 4 GiB";
		case B_NAME_TOO_LONG:
			return "name too long";
		case B_DEVICE_FULL:
			return "device full";
		case B_IO_ERROR:
			return "input/output error";
		default: {
			char text[32];
			snprintf(text, sizeof(text), "error %" PRId32, status);
			return text;
		}
	}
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


type_code
parse_type(const char* text)
{
	if (strlen(text) == 4 && strncmp(text, "0x", 2) != 0) {
		return type_code(uint8(text[0])) << 24 | type_code(uint8(text[1])) << 16
			| type_code(uint8(text[2])) << 8 | type_code(uint8(text[3]));
	}
	errno = 0;
	char* end = nullptr;
	unsigned long long value = strtoull(text, &end, 0);
	if (text[0] == '\0' || text[0] == '-' || *end != '\0' || errno != 0
		|| value > UINT32_MAX) {
		fail(std::string("bad type '") + text
			+ "': give four characters or a number");
	}
	return type_code(value);
}


int32
parse_id(const char* text)
{
	errno = 0;
	char* end = nullptr;
	long long value = strtoll(text, &end, 0);
	if (text[0] == '\0' || *end != '\0' || errno != 0 || value < INT32_MIN
		|| value > INT32_MAX) {
		fail(std::string("bad ID '") + text + "'");
	}
	return int32(value);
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


void
open_file(BFile& file, const char* path, uint32 mode)
{
	status_t status = file.SetTo(path, mode);
	if (status != B_OK)
		fail(std::string("cannot open '") + path + "': " + describe(status));
}


void
open_resources(BResources& resources, BFile& file, const char* path)
{
	open_file(file, path, B_READ_ONLY);
	status_t status = resources.SetTo(&file);
	if (status != B_OK) {
		fail(std::string("cannot read resources of '") + path + "': "
			+ describe(status));
	}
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
		fail("cannot write the listing");
	return 0;
}


void
write_all(int fd, const uint8* data, size_t size)
{
	while (size > 0) {
		ssize_t done = write(fd, data, size);
		if (done < 0 && errno == EINTR)
			continue;
		if (done <= 0)
			fail(std::string("cannot write: ") + strerror(errno));
		data += done;
		size -= size_t(done);
	}
}


int
extract(const char* path, const char* typeText, const char* idText,
	const char* outPath)
{
	type_code type = parse_type(typeText);
	int32 id = parse_id(idText);

	BFile file;
	BResources resources;
	open_resources(resources, file, path);
	size_t size = 0;
	if (!resources.GetResourceInfo(type, id, (const char**)NULL, &size)) {
		fail(std::string("no resource ") + type_to_string(type) + " "
			+ idText + " in '" + path + "'");
	}

	const bool toStdout = strcmp(outPath, "-") == 0;
	BFile out;
	if (!toStdout)
		open_file(out, outPath, B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);

	// In pieces, so that a large resource never sits in memory whole.
	std::vector<uint8> buffer(std::min(size, kChunk));
	for (size_t done = 0; done < size;) {
		size_t chunk = std::min(size - done, kChunk);
		status_t status = resources.ReadResource(type, id, buffer.data(),
			off_t(done), chunk);
		if (status != B_OK) {
			fail(std::string("cannot read the resource: ")
				+ describe(status));
		}
		if (toStdout) {
			write_all(STDOUT_FILENO, buffer.data(), chunk);
		} else {
			status = BPrivate::resource_io::write_exactly(out, done,
				buffer.data(), chunk);
			if (status != B_OK) {
				fail(std::string("cannot write '") + outPath + "': "
					+ describe(status));
			}
		}
		done += chunk;
	}
	return 0;
}


// The executable's real path, so that attaching through a link changes
// the file it names.
std::string
resolve(const char* path)
{
	char* real = realpath(path, nullptr);
	if (real == nullptr) {
		fail(std::string("cannot open '") + path + "': " + strerror(errno));
	}
	std::string result = real;
	free(real);
	return result;
}


// A new file beside the executable, removed again unless Keep is called.
class SiblingFile {
public:
	explicit SiblingFile(const std::string& beside)
	{
		std::string copy = beside;
		std::string folder = dirname(copy.data());
		copy = beside;
		fPath = folder + "/." + basename(copy.data()) + ".attach-XXXXXX";
		int fd = mkstemp(fPath.data());
		if (fd < 0) {
			fail("cannot create a file beside '" + beside + "': "
				+ strerror(errno));
		}
		close(fd);
		open_file(fFile, fPath.c_str(), B_READ_WRITE);
	}

	~SiblingFile()
	{
		if (!fKept)
			unlink(fPath.c_str());
	}

	BFile&				File() { return fFile; }
	const std::string&	Path() const { return fPath; }
	void				Keep() { fKept = true; }

private:
	std::string			fPath;
	BFile				fFile;
	bool				fKept = false;
};


int
attach(const char* executableArgument, const char* rsrcPath)
{
	BFile rsrcFile;
	BResources resources;
	open_resources(resources, rsrcFile, rsrcPath);

	std::string executable = resolve(executableArgument);
	struct stat info;
	if (stat(executable.c_str(), &info) != 0) {
		fail("cannot open '" + executable + "': " + strerror(errno));
	}
	BFile exe;
	open_file(exe, executable.c_str(), B_READ_ONLY);
	off_t exeSize = 0;
	status_t status = exe.GetSize(&exeSize);
	BPrivate::ElfLocator::Extent extent;
	if (status == B_OK)
		status = BPrivate::ElfLocator::Locate(exe, uint64(exeSize), &extent);
	if (status != B_OK) {
		fail("'" + executable + "' is not an ELF file: " + describe(status));
	}

	// The new file is built beside the old one and renamed over it, so
	// that the executable is never seen half written.
	SiblingFile sibling(executable);
	status = BPrivate::resource_io::copy_range(exe, 0, sibling.File(), 0,
		extent.dataEnd);
	if (status == B_OK)
		status = resources.WriteTo(&sibling.File());
	if (status == B_OK)
		status = sibling.File().Sync();
	if (status != B_OK) {
		fail("cannot write '" + sibling.Path() + "': " + describe(status));
	}
	if (chmod(sibling.Path().c_str(), info.st_mode & 07777) != 0
		|| rename(sibling.Path().c_str(), executable.c_str()) != 0) {
		fail("cannot replace '" + executable + "': " + strerror(errno));
	}
	sibling.Keep();
	return 0;
}


int
run(int argc, char** argv)
{
	if (argc < 2)
		fail("no command given (rsrc help shows the commands)");
	const std::string command = argv[1];
	if (command == "help" || command == "--help") {
		fputs(kUsage, stdout);
		return 0;
	}
	if (command == "list") {
		if (argc != 3)
			fail("usage: rsrc list FILE");
		return list(argv[2]);
	}
	if (command == "extract") {
		if (argc != 6)
			fail("usage: rsrc extract FILE TYPE ID OUTFILE");
		return extract(argv[2], argv[3], argv[4], argv[5]);
	}
	if (command == "attach") {
		if (argc != 4)
			fail("usage: rsrc attach EXECUTABLE RSRCFILE");
		return attach(argv[2], argv[3]);
	}
	if (command == "pack")
		return rsrc_pack(argc - 2, argv + 2);
	fail("unknown command '" + command + "' (rsrc help shows the commands)");
}

}	// namespace


int
main(int argc, char** argv)
{
	try {
		return run(argc, argv);
	} catch (const Failure& failure) {
		fprintf(stderr, "rsrc: %s\n", failure.message.c_str());
		return kFailure;
	} catch (const std::exception& error) {
		fprintf(stderr, "rsrc: %s\n", error.what());
		return kFailure;
	}
}

// rsrc's commands on arbitrary files in a scratch folder: the input is
// listed, extracted from (into a new file, over an old one and over
// itself), attached to a small ELF program, and taken as the program to
// attach to. Every command must end with status 0 or 2, never leave a
// temporary file behind, and a program it attached to must list again.
#include <cstdio>

// The tool's own source, its entry point renamed and its error lines kept
// out of the fuzzer's log (which the sanitizers still write to).
static FILE* gQuiet = fopen("/dev/null", "w");
#undef stderr
#define stderr gQuiet
#define main rsrc_main
#include "tools/rsrc.cpp"
#undef main
#undef stderr

#include <File.h>
#include <Resources.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::string gFolder;


void
write_file(const std::string& path, const void* data, size_t size)
{
	int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0755);
	if (fd < 0 || write(fd, data, size) != ssize_t(size) || close(fd) != 0)
		abort();
}


// The smallest ELF64 file the locator takes: its header and one segment
// that covers it.
std::vector<uint8_t>
small_elf()
{
	std::vector<uint8_t> elf(64 + 56, 0);
	const uint8_t ident[] = { 0x7f, 'E', 'L', 'F', 2, 1, 1 };
	memcpy(elf.data(), ident, sizeof(ident));
	elf[16] = 2;			// executable
	elf[18] = 62;			// x86-64
	elf[20] = 1;			// version
	elf[32] = 64;			// program headers right after the header
	elf[52] = 64;			// header size
	elf[54] = 56;			// program header size
	elf[56] = 1;			// one program header
	uint8_t* segment = elf.data() + 64;
	segment[0] = 1;			// loadable
	segment[32] = uint8_t(elf.size());	// file size
	segment[49] = 0x10;		// alignment 4096
	return elf;
}


int
run(std::vector<std::string> arguments)
{
	arguments.insert(arguments.begin(), "rsrc");
	std::vector<char*> argv;
	for (std::string& argument : arguments)
		argv.push_back(argument.data());
	argv.push_back(nullptr);
	int status = rsrc_main(int(argv.size() - 1), argv.data());
	if (status != 0 && status != 2)
		abort();
	return status;
}


void
remove_scratch_folder()
{
	std::error_code ignored;
	std::filesystem::remove_all(gFolder, ignored);
}


void
require_no_temporary_files()
{
	DIR* dir = opendir(gFolder.c_str());
	if (dir == nullptr)
		abort();
	while (dirent* entry = readdir(dir)) {
		if (strncmp(entry->d_name, ".pelko-", 7) == 0)
			abort();
	}
	closedir(dir);
}

}	// namespace


extern "C" int
LLVMFuzzerInitialize(int*, char***)
{
	char pattern[] = "/tmp/pelko-fuzz-rsrc-XXXXXX";
	if (mkdtemp(pattern) == nullptr)
		abort();
	gFolder = pattern;
	atexit(remove_scratch_folder);
	// What list prints is not looked at.
	if (freopen("/dev/null", "w", stdout) == nullptr)
		abort();
	BFile file((gFolder + "/known.rsrc").c_str(),
		B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
	BResources resources(&file, true);
	resources.AddResource('RAWT', 1, "known", 5, "known");
	return 0;
}


extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 9)
		return 0;
	const uint8_t command = data[0] % 5;
	uint32_t type;
	int32_t id;
	memcpy(&type, data + 1, 4);
	memcpy(&id, data + 5, 4);
	char typeText[16];
	snprintf(typeText, sizeof(typeText), "0x%08x", type);
	const std::string idText = std::to_string(id);

	const std::string input = gFolder + "/input";
	const std::string out = gFolder + "/out";
	const std::string program = gFolder + "/program";
	write_file(input, data + 9, size - 9);

	switch (command) {
		case 0:
			run({ "list", input });
			break;
		case 1:
			write_file(out, "old", 3);
			run({ "extract", input, typeText, idText, out });
			break;
		case 2:
			run({ "extract", input, typeText, idText, input });
			break;
		case 3: {
			std::vector<uint8_t> elf = small_elf();
			write_file(program, elf.data(), elf.size());
			if (run({ "attach", program, input }) == 0
				&& run({ "list", program }) != 0) {
				abort();
			}
			break;
		}
		case 4:
			if (run({ "attach", input, gFolder + "/known.rsrc" }) == 0
				&& run({ "list", input }) != 0) {
				abort();
			}
			break;
	}
	require_no_temporary_files();
	return 0;
}

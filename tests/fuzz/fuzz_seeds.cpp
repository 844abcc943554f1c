// Seeds a fuzz target's corpus from the reference files:
//     fuzz_seeds TARGETNAME TESTDATA_DIR OUTDIR
// For the targets that read messages (MessageUnflattenFuzz, ArchivesFuzz,
// SettingsFilesFuzz) it cuts out every flattened message it finds (the
// bytes "1BOF" followed by a size word that fits in the file); for any other
// target it copies every file whole. Needs nothing but the C++ library, so
// it builds before the kits do.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool
read_file(const fs::path& path, std::string* data)
{
	std::ifstream in(path, std::ios::binary);
	if (!in)
		return false;
	data->assign(std::istreambuf_iterator<char>(in),
		std::istreambuf_iterator<char>());
	return !in.bad();
}


bool
write_file(const fs::path& path, const char* data, size_t size)
{
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(data, std::streamsize(size));
	return out.good();
}


uint32_t
read_uint32(const std::string& data, size_t at)
{
	uint32_t value = 0;
	for (int i = 3; i >= 0; i--)
		value = value << 8 | static_cast<unsigned char>(data[at + i]);
	return value;
}


// Answers the number of seeds written, or -1 when writing failed.
int
cut_messages(const fs::path& file, const std::string& data,
	const fs::path& outDir)
{
	int written = 0;
	for (size_t at = data.find("1BOF"); at != std::string::npos;
			at = data.find("1BOF", at + 1)) {
		if (data.size() - at < 12)
			break;
		uint32_t size = read_uint32(data, at + 8);
		if (size == 0 || size > data.size() - at)
			continue;
		fs::path seed = outDir / (file.filename().string() + "-"
			+ std::to_string(at) + ".msg");
		if (!write_file(seed, data.data() + at, size))
			return -1;
		written++;
	}
	return written;
}

}	// namespace


int
main(int argc, char** argv)
{
	if (argc != 4) {
		fprintf(stderr, "usage: %s TARGETNAME TESTDATA_DIR OUTDIR\n", argv[0]);
		return 2;
	}
	const std::string target = argv[1];
	const fs::path dataDir = argv[2];
	const fs::path outDir = argv[3];

	std::error_code error;
	fs::create_directories(outDir, error);
	if (error) {
		fprintf(stderr, "%s: cannot create %s: %s\n", argv[0],
			outDir.c_str(), error.message().c_str());
		return 1;
	}

	int seeds = 0;
	for (const fs::directory_entry& entry
			: fs::directory_iterator(dataDir, error)) {
		if (!entry.is_regular_file())
			continue;
		std::string data;
		if (!read_file(entry.path(), &data)) {
			fprintf(stderr, "%s: cannot read %s\n", argv[0],
				entry.path().c_str());
			return 1;
		}
		int written;
		if (target == "MessageUnflattenFuzz" || target == "ArchivesFuzz"
				|| target == "SettingsFilesFuzz")
			written = cut_messages(entry.path(), data, outDir);
		else {
			written = write_file(outDir / entry.path().filename(), data.data(),
				data.size()) ? 1 : -1;
		}
		if (written < 0) {
			fprintf(stderr, "%s: cannot write into %s\n", argv[0],
				outDir.c_str());
			return 1;
		}
		seeds += written;
	}
	if (error) {
		fprintf(stderr, "%s: cannot list %s: %s\n", argv[0], dataDir.c_str(),
			error.message().c_str());
		return 1;
	}
	printf("%s: %d seeds for %s\n", argv[0], seeds, target.c_str());
	return 0;
}

// Resource definitions both ways, timed beside the peer that does the same
// work without the text:
//   - rsrc compile of a definition of 10,000 resources (strings, numbers
//     and imports of 100 KiB) beside rsrc pack of the same data as files;
//   - rsrc decompile --import-dir of a 100 MiB resource file beside cp of
//     its bytes (plain, and followed by an fsync of the copy: the
//     durability a writer gives that replaces its files only once they are
//     on the disk).
// Each program is started afresh each run, after a sync, with fresh
// outputs; the rounds are taken in turn and the figures are medians, since
// a busy machine makes single runs swing widely.
//
//   build/bench/rdef_compile [ROUNDS [FOLDER]]
//
// Defaults: 5 rounds, a scratch folder under /tmp (removed afterwards).
// Goals: compile at least 0.8 times as fast as pack, decompile at least
// 0.8 times as fast as cp; peak resident memory at most 32 MiB beyond the
// largest single resource.

#include "BenchSupport.h"
#include "CatComparison.h"

#include <File.h>
#include <Resources.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

using namespace bench;

namespace {

const size_t kResourceCount = 10000;
const size_t kImportSize = 100 * 1024;
// The resource files decompiled, 100 MiB each: many pictures, and a few
// large ones.
struct DecompiledSet {
	size_t	count;
	size_t	size;
};

const DecompiledSet kDecompiledSets[] = {
	{ 100, 1024 * 1024 },
	{ 4, 25 * 1024 * 1024 },
};


// One run of a program in a child of its own, so that its peak memory is
// measured apart from the others'.
WriterRun
run_measured(const std::string& program,
	const std::vector<std::string>& arguments, const std::string& syncPath)
{
	sync();
	return measure_in_child<WriterRun>([&] {
		WriterRun run;
		run.seconds = time_program(program, arguments, "", syncPath);
		run.peakKiB = children_peak_kib();
		run.succeeded = true;
		return run;
	});
}


// The data of the definition, and the same data as files for pack: every
// tenth resource a string, every tenth but one a number, the rest imports.
struct CompileInputs {
	std::string					definition;
	std::vector<std::string>	files;
};


CompileInputs
make_compile_inputs(const std::string& folder)
{
	const std::vector<std::string> pictures = make_inputs(folder,
		kResourceCount, kImportSize, ".png");
	CompileInputs inputs;
	inputs.definition = folder + "/all.rdef";
	std::string text;
	for (size_t i = 0; i < kResourceCount; i++) {
		const std::string id = std::to_string(i);
		if (i % 10 == 0) {
			const std::string string = "text number " + id;
			text += "resource(" + id + ", \"s" + id + "\") \"" + string
				+ "\";\n";
			write_file(pictures[i], string + '\0');
		} else if (i % 10 == 1) {
			text += "resource(" + id + ", \"n" + id + "\") " + id + ";\n";
			write_file(pictures[i], std::string(reinterpret_cast<
				const char*>(&i), 4));
		} else {
			text += "resource(" + id + ", \"p" + id + "\") import \""
				+ pictures[i] + "\";\n";
		}
	}
	write_file(inputs.definition, text);
	inputs.files = pictures;
	return inputs;
}


void
compare_compile(const std::string& rsrc, const std::string& base, int rounds)
{
	const std::string folder = make_scratch_folder(base, "pelko-rdef-bench-");
	const CompileInputs inputs = make_compile_inputs(folder);
	const std::string out = folder + "/out.rsrc";
	std::vector<std::string> pack = { "pack", out };
	pack.insert(pack.end(), inputs.files.begin(), inputs.files.end());
	const std::vector<std::string> compile = { "compile", "-o", out,
		inputs.definition };

	printf("rsrc compile of %zu resources (strings, numbers, imports of %zu "
		"KiB) beside rsrc pack of the same data:\n", kResourceCount,
		kImportSize / 1024);
	run_measured(rsrc, compile, "");
	unlink(out.c_str());
	std::vector<double> ratios;
	long peakKiB = 0;
	for (int round = 0; round < rounds; round++) {
		const WriterRun packed = run_measured(rsrc, pack, "");
		unlink(out.c_str());
		const WriterRun compiled = run_measured(rsrc, compile, "");
		unlink(out.c_str());
		ratios.push_back(packed.seconds / compiled.seconds);
		peakKiB = std::max(peakKiB, compiled.peakKiB);
		printf("  round %d: pack %6.3f s, compile %6.3f s\n", round + 1,
			packed.seconds, compiled.seconds);
	}
	printf("  median ratio to pack %.2f (goal >= 0.8, above 1 is faster)\n",
		median(ratios));
	printf("  peak resident memory of compile: %.1f MiB (goal <= %.1f MiB: "
		"32 beyond the largest resource)\n", double(peakKiB) / 1024,
		32 + double(kImportSize) / (1024 * 1024));
	std::vector<std::string> all = inputs.files;
	all.push_back(inputs.definition);
	remove_all(folder, all);
}


std::string
make_resource_file(const std::string& folder, const DecompiledSet& set)
{
	const std::string path = folder + "/big.rsrc";
	BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
	BResources resources(&file, true);
	std::string data(set.size, '\0');
	uint32_t state = 4711;
	for (size_t i = 0; i < set.count; i++) {
		for (char& c : data) {
			state = state * 1103515245u + 12345u;
			c = char(state >> 16);
		}
		// Pictures, as an import folder mostly takes.
		data.replace(0, 8, "\x89PNG\r\n\x1a\n");
		const std::string name = "picture " + std::to_string(i);
		if (resources.AddResource('PNG ', int32(i), data.data(), data.size(),
				name.c_str()) != B_OK) {
			die("cannot write " + path);
		}
	}
	if (resources.Sync() != B_OK)
		die("cannot write " + path);
	return path;
}


void
remove_folder(const std::string& folder)
{
	const std::vector<std::string> arguments = { "-rf", folder };
	time_program("rm", arguments, "", "");
}


void
compare_decompile(const std::string& rsrc, const std::string& base,
	int rounds, const DecompiledSet& set)
{
	const std::string folder = make_scratch_folder(base, "pelko-rdef-bench-");
	const std::string input = make_resource_file(folder, set);
	const double mebibytes = double(set.count * set.size) / (1024 * 1024);
	const std::string copy = folder + "/copy.rsrc";
	const std::string definition = folder + "/big.rdef";
	const std::string imports = folder + "/pictures";
	const std::vector<std::string> cp = { input, copy };
	const std::vector<std::string> decompile = { "decompile", "--import-dir",
		imports, "-o", definition, input };

	printf("rsrc decompile --import-dir of a %.0f MiB resource file (%zu "
		"resources) beside cp of its bytes:\n", mebibytes, set.count);
	run_measured("cp", cp, "");
	unlink(copy.c_str());
	std::vector<double> ratios;
	std::vector<double> syncedRatios;
	std::vector<double> ours;
	long peakKiB = 0;
	for (int round = 0; round < rounds; round++) {
		const WriterRun copied = run_measured("cp", cp, "");
		unlink(copy.c_str());
		const WriterRun syncedCopy = run_measured("cp", cp, copy);
		unlink(copy.c_str());
		const WriterRun decompiled = run_measured(rsrc, decompile, "");
		remove_folder(imports);
		unlink(definition.c_str());
		ratios.push_back(copied.seconds / decompiled.seconds);
		syncedRatios.push_back(syncedCopy.seconds / decompiled.seconds);
		ours.push_back(decompiled.seconds);
		peakKiB = std::max(peakKiB, decompiled.peakKiB);
		printf("  round %d: cp %6.3f s, cp and fsync %6.3f s, decompile "
			"%6.3f s\n", round + 1, copied.seconds, syncedCopy.seconds,
			decompiled.seconds);
	}
	printf("  median: decompile %.0f MiB/s\n", mebibytes / median(ours));
	printf("  median ratio to cp %.2f (goal >= 0.8, above 1 is faster), to "
		"cp and fsync %.2f\n", median(ratios), median(syncedRatios));
	printf("  peak resident memory of decompile: %.1f MiB (goal <= %.1f MiB: "
		"32 beyond the largest resource)\n", double(peakKiB) / 1024,
		32 + double(set.size) / (1024 * 1024));
	remove_all(folder, { input });
}

}	// namespace


int
main(int argc, char** argv)
{
	const int rounds = argc > 1 ? atoi(argv[1]) : 5;
	const std::string base = argc > 2 ? argv[2] : "/tmp";
	if (rounds < 1)
		die("usage: rdef_compile [ROUNDS [FOLDER]]");
	const std::string rsrc = built_rsrc();

	compare_compile(rsrc, base, rounds);
	for (const DecompiledSet& set : kDecompiledSets)
		compare_decompile(rsrc, base, rounds, set);
	return 0;
}

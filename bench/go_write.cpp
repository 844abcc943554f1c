// Go's writer (the one class behind the Go command), beside `cat` of the
// same files into one file, on 10,000 files of 100 KiB and on 20 files of
// 50 MiB. See CatComparison.h for how the rounds are taken.
//
//   build/bench/go_write [ROUNDS [FOLDER]]
//
// Defaults: 5 rounds, a scratch folder under /tmp (removed afterwards).
// Goals: at least 1.2 times as fast as cat followed by an fsync of its
// output (the same durability), and a peak resident memory of 16 MiB at
// most whatever the sizes.

#include "tools/TRsrcPacker.h"

#include "BenchSupport.h"
#include "CatComparison.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace bench;

int
main(int argc, char** argv)
{
	const int rounds = argc > 1 ? atoi(argv[1]) : 5;
	const std::string base = argc > 2 ? argv[2] : "/tmp";
	if (rounds < 1)
		die("usage: go_write [ROUNDS [FOLDER]]");

	for (const InputSet& set : kInputSets) {
		const std::string folder = make_scratch_folder(base, "pelko-go-bench-");
		const double mebibytes = double(set.count) * double(set.size)
			/ (1024 * 1024);
		printf("Go of %zu files of %zu KiB (%.0f MiB):\n", set.count,
			set.size / 1024, mebibytes);
		const std::vector<std::string> inputs = make_inputs(folder, set.count,
			set.size);
		compare_with_cat("Go", inputs, folder, mebibytes, rounds,
			[&](const std::string& output) {
				TRsrcPacker packer;
				for (size_t i = 0; i < inputs.size(); i++) {
					const std::string name = std::to_string(i);
					packer.AddSource(inputs[i].c_str(), int32(i), name.c_str());
				}
				return packer.Pack(output.c_str()) == B_OK;
			});
		remove_all(folder, inputs);
	}
	return 0;
}

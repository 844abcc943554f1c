// rsrc pack, the command a script runs, beside `cat` of the same files
// into one file, on 10,000 files of 100 KiB and on 20 files of 50 MiB:
// both are programs started afresh each run, so the figure holds the
// start-up and the argument handling too. See CatComparison.h for how the
// rounds are taken.
//
//   build/bench/rsrc_pack [ROUNDS [FOLDER]]
//
// Defaults: 5 rounds, a scratch folder under /tmp (removed afterwards).
// Goals: at least 1.2 times as fast as cat followed by an fsync of its
// output (the same durability), and a peak resident memory of 16 MiB at
// most whatever the sizes.

#include "BenchSupport.h"
#include "CatComparison.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

using namespace bench;


int
main(int argc, char** argv)
{
	const int rounds = argc > 1 ? atoi(argv[1]) : 5;
	const std::string base = argc > 2 ? argv[2] : "/tmp";
	if (rounds < 1)
		die("usage: rsrc_pack [ROUNDS [FOLDER]]");
	const std::string rsrc = built_rsrc();

	for (const InputSet& set : kInputSets) {
		const std::string folder = make_scratch_folder(base,
			"pelko-pack-bench-");
		const double mebibytes = double(set.count) * double(set.size)
			/ (1024 * 1024);
		printf("rsrc pack of %zu files of %zu KiB (%.0f MiB):\n", set.count,
			set.size / 1024, mebibytes);
		const std::vector<std::string> inputs = make_inputs(folder, set.count,
			set.size, ".png");
		compare_with_cat("rsrc pack", inputs, folder, mebibytes, rounds,
			[&](const std::string& output) {
				std::vector<std::string> arguments = { "pack", output };
				arguments.insert(arguments.end(), inputs.begin(),
					inputs.end());
				time_program(rsrc, arguments, "", "");
				return true;
			});
		remove_all(folder, inputs);
	}
	return 0;
}

// Runs a definition through the C preprocessor, as the platform's build
// does with definitions that use #ifdef and #define: "cpp -P -I DIR...
// FILE", started with an argument vector (no shell sees the paths), its
// output read back in full.
#ifndef T_RDEF_PREPROCESSOR_H
#define T_RDEF_PREPROCESSOR_H

#include <SupportDefs.h>

#include <string>
#include <vector>

class TRdefPreprocessor {
public:
	// B_OK with the output; otherwise a status and, in error, one line
	// that says what went wrong: cpp's own first error, which names its
	// place, where cpp failed.
	static	status_t	Run(const std::string& path,
							const std::vector<std::string>& includeFolders,
							size_t limit, std::string* output,
							std::string* error);
};

#endif	// T_RDEF_PREPROCESSOR_H

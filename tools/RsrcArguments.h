// How rsrc reads its arguments, the same for every command: a resource
// type as four characters ('RAWT') or a number (0x52415754), an ID as a
// decimal number ("010" is ten) with an optional minus sign, options, the
// default names of outputs, and how a failure is worded.
#ifndef RSRC_ARGUMENTS_H
#define RSRC_ARGUMENTS_H

#include <functional>
#include <string>
#include <vector>

#include <SupportDefs.h>

// How a command fails: prints or throws its one line, never returns.
typedef void (*rsrc_failure)(const std::string& message);

// What every command throws with the one line to print; the command's
// caller prints it and exits with kRsrcFailureStatus.
struct RsrcFailure {
	std::string	message;
};

const int kRsrcFailureStatus = 2;

[[noreturn]] void rsrc_fail(const std::string& message);

// The value; anything else fails with a line that names the argument
// (what: "ID", "start ID").
type_code rsrc_parse_type(const char* text, rsrc_failure fail);
int32 rsrc_parse_id(const char* text, const char* what, rsrc_failure fail);

// Options are given as "--name VALUE" or "--name=VALUE" (a short one as
// "-o VALUE" or "-oVALUE"). Whether argument is the option name, and its
// value; *index moves past a value given as the next argument.
bool rsrc_is_option(const char* argument, const char* name);
const char* rsrc_option_value(int argc, char** argv, int* index,
	const char* name, rsrc_failure fail);

// Walks a command's arguments: options may stand before, between or after
// the operands, and "--" ends them, so that a file named like an option is
// an operand all the same. Each operand is added to operands; each option
// goes to option with its index (which it moves past a value it takes),
// and one option does not know fails as "unknown option".
void rsrc_walk_arguments(int argc, char** argv,
	std::vector<const char*>* operands,
	const std::function<bool(int* index)>& option);

// The default output of a command beside its input: the input's name
// with its usual extension replaced by the output's ("x/app.rdef" gives
// "x/app.rsrc" for ".rdef" and ".rsrc"); any other name is kept whole and
// gets the output's extension added ("x/lib.so.1" gives "x/lib.so.1.rdef"),
// so that an output never takes the place of its input. An extension
// alone is no name: ".rdef" gives ".rdef.rsrc".
std::string rsrc_output_beside(const std::string& input,
	const char* inputExtension, const char* outputExtension);

// What a status means for the user of the tool, in a few words.
std::string rsrc_describe(status_t status);

#endif	// RSRC_ARGUMENTS_H

#include "TRdefDecompiler.h"

#include "TRdefBuiltinTypes.h"
#include "TRdefHostOrder.h"
#include "TRdefImportNamer.h"
#include "TRdefImportWriter.h"
#include "TRdefLiteral.h"
#include "TRdefMessageWriter.h"
#include "TRdefPaths.h"
#include "TRdefStatementCheck.h"
#include "TRdefTextOutput.h"
#include "TRdefValueWriter.h"

#include <Directory.h>
#include <Errors.h>
#include <FileReplacement.h>
#include <TypeConstants.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <utility>

#include <sys/stat.h>


namespace {

// Raw data is read in pieces of whole lines.
const size_t kRawPiece = 1024 * 1024;
// Enough of the data to tell a picture's format.
const size_t kHeadSize = 16;


// The blank at the end separates the value that follows; joined and without_last_blank take it off
// again where the value starts on a new line. An empty name is left out altogether.
std::string
id_and_name(int32 id, const std::string& name)
{
	std::string text = "resource(" + TRdefLiteral::Integer(id);
	if (!name.empty())
		text += ", " + TRdefLiteral::String(name);
	return text + ") ";
}


// The type code, where the value written does not have it by itself.
std::string
code_unless(type_code type, type_code own)
{
	return type == own ? "" : "#" + TRdefLiteral::Code(type) + " ";
}


// Both codes hold text, but a plain string in a definition stands for B_STRING_TYPE, so a MIME
// string is written with its code in front.
bool
is_string_type(type_code type)
{
	return type == B_STRING_TYPE || type == B_MIME_STRING_TYPE;
}


// The built-in type whose only field is raw data of any size: its data is
// written as any raw data is, after the type's name.
bool
is_raw_record(const rdef_builtin_type& type)
{
	return type.fields.size() == 1 && type.fields[0].kind == RDEF_RAW_VALUE
		&& type.fields[0].size == 0;
}


// A value that starts on a line of its own leaves no blank at the end of
// the line before.
std::string
without_last_blank(const std::string& start)
{
	return !start.empty() && start.back() == ' '
		? start.substr(0, start.size() - 1) : start;
}


std::string
joined(const std::string& start, const std::string& value)
{
	return (!value.empty() && value[0] == '\n' ? without_last_blank(start)
		: start) + value;
}


// Compares device and node instead of paths, so that links and different spellings of one path are
// recognized. An output that does not exist yet makes stat fail and counts as a different file.
bool
same_file(const BFile& file, const std::string& path)
{
	node_ref fileRef;
	struct stat info;
	return file.GetNodeRef(&fileRef) == B_OK
		&& stat(path.c_str(), &info) == 0 && fileRef.device == info.st_dev
		&& fileRef.node == info.st_ino;
}

}	// namespace


TRdefDecompiler::TRdefDecompiler() = default;


TRdefDecompiler::~TRdefDecompiler() = default;


void
TRdefDecompiler::SetImportFolder(const std::string& folder)
{
	fImportFolder = folder;
}


void
TRdefDecompiler::SetWarningHook(WarningHook hook)
{
	fWarningHook = std::move(hook);
}


status_t
TRdefDecompiler::Decompile(const std::string& inputPath,
	const std::string& outputPath)
{
	// The results of an earlier run are cleared, since _Fail would otherwise keep the old error
	// and drop a new one.
	fStatus = B_OK;
	fFailedPath.clear();
	fRescuePath.clear();
	fInputPath = inputPath;

	std::vector<Entry> entries;
	if (_Open(inputPath, outputPath) == B_OK) {
		status_t status = fResources.SetTo(&fInput);
		if (status != B_OK)
			_Fail(status, inputPath);
		fBigEndian = fResources.IsBigEndian();
		entries = _Entries();
	}
	if (fStatus == B_OK)
		_PrepareImports(inputPath, outputPath);
	if (fStatus != B_OK)
		return fStatus;

	FileReplacement replacement;
	status_t status = replacement.Begin(outputPath.c_str());
	if (status != B_OK) {
		fRescuePath = replacement.RescuePath();
		_Fail(status, outputPath);
		return fStatus;
	}
	TRdefTextOutput output(&replacement.File());
	fOutput = &output;
	// Data is read by type and ID, and the compiler accepts such a pair only once, so a second
	// entry with the same pair is skipped with a warning, even if its name differs.
	std::set<std::pair<type_code, int32>> written;
	for (const Entry& entry : entries) {
		if (written.insert({ entry.type, entry.id }).second)
			_WriteResource(entry);
		else if (fWarningHook) {
			fWarningHook("'" + inputPath + "': the resource "
				+ TRdefLiteral::Code(entry.type) + " "
				+ std::to_string(entry.id) + " occurs more than once; "
				"only the first is written");
		}
		// Asked after each resource, so that a failed write ends the work at once instead of after
		// the whole file.
		if (fStatus == B_OK && output.Status() != B_OK)
			_Fail(output.Status(), outputPath);
		// The loop only stops here; the error itself is fetched by _FinishImports.
		if (fImports != nullptr && fImports->Failed())
			break;
		if (fStatus != B_OK)
			break;
	}
	// The output object is local to this call, so the pointer must not outlive it.
	fOutput = nullptr;
	// Runs after a failed loop too, because an import error becomes known only here. It comes
	// before the commit, so a definition is not put in place when its imports failed.
	_FinishImports();
	if (fStatus != B_OK)
		return fStatus;

	// Text may still be buffered, so it has to be flushed before the commit, and a failed flush
	// prevents the commit.
	status = output.Flush();
	if (status == B_OK)
		status = replacement.Commit();
	if (status != B_OK) {
		fRescuePath = replacement.RescuePath();
		_Fail(status, outputPath);
	}
	return fStatus;
}


// Collects only the keys, names and sizes, going up by index until GetResourceInfo finds no more;
// the data is read later, one resource at a time.
std::vector<TRdefDecompiler::Entry>
TRdefDecompiler::_Entries()
{
	std::vector<Entry> entries;
	Entry entry;
	const char* name = nullptr;
	size_t size = 0;
	for (int32 i = 0; fResources.GetResourceInfo(i, &entry.type, &entry.id,
			&name, &size); i++) {
		entry.name = name;
		entry.size = size;
		entries.push_back(entry);
	}
	return entries;
}


status_t
TRdefDecompiler::_Open(const std::string& inputPath,
	const std::string& outputPath)
{
	status_t status = fInput.SetTo(inputPath.c_str(), B_READ_ONLY);
	if (status != B_OK) {
		_Fail(status, inputPath);
		return status;
	}
	// The definition would replace what it is made from.
	if (same_file(fInput, outputPath)) {
		_Fail(B_NOT_ALLOWED, outputPath);
		return B_NOT_ALLOWED;
	}
	return B_OK;
}


status_t
TRdefDecompiler::_PrepareImports(const std::string& inputPath,
	const std::string& outputPath)
{
	// Both are dropped first, so a run without an import folder does not use those of an earlier
	// run. A null fNamer is what makes _WriteRaw choose hex.
	fNamer.reset();
	fImports.reset();
	if (fImportFolder.empty())
		return B_OK;
	status_t status = create_directory(fImportFolder.c_str(), 0777);
	if (status != B_OK) {
		_Fail(status, fImportFolder);
		return status;
	}
	// The prefix leads from the definition's folder to the imports and appears in the text, while
	// the files themselves are created under fImportFolder.
	fImportPrefix = TRdefPaths::FolderPrefix(
		TRdefPaths::RealFolderOf(outputPath), fImportFolder);
	fImports = std::make_unique<TRdefImportWriter>(fResources);
	fNamer = std::make_unique<TRdefImportNamer>(fImportFolder,
		std::vector<std::string>{ inputPath, outputPath });
	return B_OK;
}


// Only a resource of at most kLookedAtWhole bytes is loaded whole and tried as a value; a larger
// one goes straight to the raw forms, which read it in pieces. A failed read writes nothing, as
// _ReadData has already recorded the error.
void
TRdefDecompiler::_WriteResource(const Entry& entry)
{
	std::vector<uint8> data;
	if (entry.size <= kLookedAtWhole) {
		if (_ReadData(entry, &data) != B_OK || _WriteHostValue(entry, data))
			return;
	}
	// The short form with the type's name writes neither ID nor name, which is why both take part
	// in the lookup.
	const rdef_builtin_type* builtIn = TRdefValueWriter::BuiltInFor(
		entry.type, entry.id, entry.name.c_str(), size_t(entry.size));
	if (builtIn != nullptr && is_raw_record(*builtIn))
		_WriteRaw(entry, std::string("resource ") + builtIn->name + " ");
	else
		_WriteRaw(entry, id_and_name(entry.id, entry.name) + code_unless(entry.type,
			B_RAW_TYPE));
}


// A big-endian file's values are written as this platform stores them, so
// that the definition compiles into an x86 file with the same values; data
// whose layout is not known stays raw, as the file stores it.
bool
TRdefDecompiler::_WriteHostValue(const Entry& entry,
	const std::vector<uint8>& data)
{
	if (!fBigEndian)
		return _WriteValue(entry, data);
	// If the order cannot be converted, or no form fits the converted data, false sends the caller
	// to the raw form, which reads the file's own bytes again and not this copy.
	std::vector<uint8> hostOrder;
	return TRdefHostOrder::FromBigEndian(entry.type, entry.id,
			entry.name.c_str(), data, &hostOrder)
		&& _WriteValue(entry, hostOrder);
}


// The forms that spell a value, in the order they are tried: the built-in
// type, strings, numbers, a message. The first that compiles back to the
// resource is written.
bool
TRdefDecompiler::_WriteValue(const Entry& entry,
	const std::vector<uint8>& data)
{
	const std::string_view bytes(reinterpret_cast<const char*>(data.data()),
		data.size());
	// Nothing reaches the output until the complete statement has given back the same type, ID,
	// name and bytes. A refused form therefore leaves no trace, and the next one can be tried.
	auto write = [&](const std::string& start, const std::string& value) {
		const std::string statement = joined(start, value) + ";\n\n";
		if (!TRdefStatementCheck::GivesBack(statement, entry.type, entry.id,
				entry.name, bytes)) {
			return false;
		}
		fOutput->Write(statement);
		return true;
	};

	const rdef_builtin_type* builtIn = TRdefValueWriter::BuiltInFor(
		entry.type, entry.id, entry.name.c_str(), data.size());
	std::string value;
	if (builtIn != nullptr && !is_raw_record(*builtIn)
		&& TRdefValueWriter::Record(*builtIn, data.data(), data.size(), 0,
			&value)
		&& write(std::string("resource ") + builtIn->name + " ", value)) {
		return true;
	}

	const std::string start = id_and_name(entry.id, entry.name);
	if (is_string_type(entry.type)) {
		if (TRdefValueWriter::String(bytes, &value)
			&& write(start + code_unless(entry.type, B_STRING_TYPE), value)) {
			return true;
		}
		// Data that is not a single string may be several in a row. An array compiles to raw data,
		// so the string type's code has to be written in front.
		if (TRdefValueWriter::Strings(bytes, 1, &value)
			&& write(start + code_unless(entry.type, B_RAW_TYPE),
				"array {\n\t" + value + "\n}")) {
			return true;
		}
	}
	std::string cast;
	// No code is written here, because the number or its cast has to bring the type; the check in
	// write refuses it otherwise.
	if (TRdefValueWriter::Number(entry.type, data.data(), data.size(), &cast,
			&value)
		&& write(start, cast.empty() ? value : "(" + cast + ") " + value)) {
		return true;
	}
	// Earlier attempts may have left text in value.
	value.clear();
	return TRdefMessageWriter::Write(data.data(), data.size(), 0, &value)
		&& write(start + code_unless(entry.type, B_MESSAGE_TYPE), value);
}


// Data above kImportAbove goes to a file of its own if an import folder is set, and the rest is
// written as hex. Hex of more than one line starts with a line break, so the blank before it is
// dropped.
void
TRdefDecompiler::_WriteRaw(const Entry& entry,
	const std::string& start)
{
	if (fNamer != nullptr && entry.size > kImportAbove) {
		fOutput->Write(start);
		_WriteImport(entry);
	} else {
		fOutput->Write(entry.size > TRdefLiteral::kRawLineBytes
			? without_last_blank(start) : start);
		_WriteHex(entry);
	}
	fOutput->Write(";\n\n");
}


void
TRdefDecompiler::_WriteHex(const Entry& entry)
{
	// The loop below would write nothing for an empty resource and leave the statement without a
	// value.
	if (entry.size == 0) {
		fOutput->Write(TRdefLiteral::Raw(nullptr, 0));
		return;
	}
	std::vector<uint8> piece(size_t(std::min<uint64>(entry.size, kRawPiece)));
	// Memory stays at one piece whatever the size: 2.5 MiB are read as 1, 1 and 0.5 MiB. A piece
	// has to be a multiple of the line length, or a short line would appear in the middle of the
	// data.
	for (uint64 done = 0; done < entry.size && fStatus == B_OK;) {
		const size_t size = size_t(std::min<uint64>(entry.size - done,
			piece.size()));
		status_t status = fResources.ReadResource(entry.type, entry.id,
			piece.data(), off_t(done), size);
		if (status != B_OK) {
			_Fail(status, fInputPath);
			return;
		}
		std::string lines;
		// Room for 72 characters a line, with one line extra for a last one that is not full; this
		// only saves the string from growing step by step.
		lines.reserve(size / TRdefLiteral::kRawLineBytes * 72 + 72);
		for (size_t line = 0; line < size; line += TRdefLiteral::kRawLineBytes) {
			if (entry.size > TRdefLiteral::kRawLineBytes)
				lines += "\n\t";
			lines += TRdefLiteral::Raw(piece.data() + line,
				std::min(size - line, TRdefLiteral::kRawLineBytes));
		}
		fOutput->Write(lines);
		done += size;
	}
}


void
TRdefDecompiler::_WriteImport(const Entry& entry)
{
	// Only the first bytes are read, for the namer to choose a file name by. The import writer
	// gets the key, size and path instead of the data, so a large resource is not held here.
	uint8 head[kHeadSize];
	const size_t headSize = size_t(std::min<uint64>(entry.size, kHeadSize));
	status_t status = fResources.ReadResource(entry.type, entry.id, head, 0,
		headSize);
	if (status != B_OK) {
		_Fail(status, fInputPath);
		return;
	}
	const std::string fileName = fNamer->Take(entry.name.c_str(), entry.type,
		entry.id, head, headSize);
	fImports->Add(entry.type, entry.id, entry.size, fImportFolder + "/" + fileName);
	fOutput->Write("import " + TRdefLiteral::String(fImportPrefix + fileName));
}


void
TRdefDecompiler::_FinishImports()
{
	if (fImports == nullptr)
		return;
	const status_t status = fImports->Finish();
	if (status != B_OK) {
		fRescuePath = fImports->RescuePath();
		// The path reported depends on the side that failed: the resource file when reading, the
		// import file when writing. It must be asked for before the writer is destroyed below.
		_Fail(status, fImports->InputFailed() ? fInputPath
			: fImports->FailedPath());
	}
	fImports.reset();
}


// Called only for entries within kLookedAtWhole, which bounds the memory taken here.
status_t
TRdefDecompiler::_ReadData(const Entry& entry,
	std::vector<uint8>* data)
{
	data->resize(size_t(entry.size));
	status_t status = fResources.ReadResource(entry.type, entry.id,
		data->data(), 0, data->size());
	if (status != B_OK)
		_Fail(status, fInputPath);
	return status;
}


void
TRdefDecompiler::_Fail(status_t status, const std::string& path)
{
	// The first error is kept, since later ones, such as those met while finishing the imports,
	// may only follow from it.
	if (fStatus != B_OK)
		return;
	fStatus = status;
	fFailedPath = path;
}

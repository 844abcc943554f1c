#include "ResourceFileWriter.h"

#include "ResourceFormat.h"
#include "ResourceIO.h"

#include <File.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace BPrivate {

using namespace resource_format;
using resource_io::copy_range;
using resource_io::write_exactly;

namespace {

void
append_le32(std::vector<uint8>& bytes, uint32 value)
{
	size_t at = bytes.size();
	bytes.resize(at + 4);
	write_le32(bytes.data() + at, value);
}


// The info table: one block per type, the types in the order in which
// each first appears in the index, each block's infos in index order.
status_t
build_info_table(const std::vector<ResourceEntry>& entries,
	std::vector<uint8>* table)
{
	std::vector<type_code> types;
	for (const ResourceEntry& entry : entries) {
		bool known = false;
		for (type_code type : types)
			known = known || type == entry.type;
		if (!known)
			types.push_back(entry.type);
	}

	table->clear();
	for (type_code type : types) {
		append_le32(*table, type);
		for (size_t i = 0; i < entries.size(); i++) {
			const ResourceEntry& entry = entries[i];
			if (entry.type != type)
				continue;
			append_le32(*table, uint32(entry.id));
			append_le32(*table, uint32(i + 1));
			uint64 nameSize = entry.name.empty() ? 0 : entry.name.size() + 1;
			if (nameSize > kMaxNameSize)
				return B_NAME_TOO_LONG;
			size_t at = table->size();
			table->resize(at + 2 + size_t(nameSize));
			write_le16(table->data() + at, uint16(nameSize));
			if (nameSize > 0) {
				memcpy(table->data() + at + 2, entry.name.c_str(),
					size_t(nameSize));
			}
		}
		append_le32(*table, kInfoSeparator);
		append_le32(*table, kInfoSeparator);
	}
	if (types.empty()) {
		append_le32(*table, kInfoSeparator);
		append_le32(*table, kInfoSeparator);
	}
	append_le32(*table, format_checksum(table->data(), table->size()));
	append_le32(*table, 0);
	return B_OK;
}


// A scratch file that vanishes with the object: its name is removed as
// soon as it is open.
class ScratchFile {
public:
	ScratchFile()
	{
		const char* folder = getenv("TMPDIR");
		std::string path = std::string(folder != nullptr && folder[0] != '\0'
			? folder : "/tmp") + "/pelko-resources-XXXXXX";
		int fd = mkstemp(path.data());
		if (fd < 0) {
			fStatus = be_status_from_errno(errno);
			return;
		}
		close(fd);
		fStatus = fFile.SetTo(path.c_str(), B_READ_WRITE);
		unlink(path.c_str());
	}

	status_t	InitCheck() const { return fStatus; }
	BFile&		File() { return fFile; }

private:
	BFile		fFile;
	status_t	fStatus = B_NO_INIT;
};

}	// namespace


status_t
ResourceFileWriter::Plan(const std::vector<ResourceEntry>& entries,
	Layout* layout)
{
	const uint64 count = entries.size();
	// The index section alone must be addressable.
	if (count > kMaxResourcesSize / kIndexEntrySize)
		return B_FILE_TOO_LARGE;

	layout->dataOffset = data_section_offset(count);
	layout->offsets.resize(entries.size());
	uint64 at = layout->dataOffset;
	for (size_t i = 0; i < entries.size(); i++) {
		if (entries[i].size >= kMaxResourcesSize
			|| entries[i].size > kMaxResourcesSize - at) {
			return B_FILE_TOO_LARGE;
		}
		layout->offsets[i] = at;
		at += entries[i].size;
	}
	layout->dataEnd = at;

	status_t status = build_info_table(entries, &layout->infoTable);
	if (status != B_OK)
		return status;
	if (layout->infoTable.size() > kMaxResourcesSize - at)
		return B_FILE_TOO_LARGE;
	layout->end = at + layout->infoTable.size();
	return B_OK;
}


std::vector<uint8>
ResourceFileWriter::AdminImage(const std::vector<ResourceEntry>& entries,
	const Layout& layout)
{
	const uint64 count = entries.size();
	std::vector<uint8> image(size_t(layout.dataOffset));
	for (uint64 at = 0; at < image.size(); at += 4)
		write_le32(image.data() + at, pattern_word_at(at));

	uint8* header = image.data();
	for (uint64 word = 0; word < kHeaderWords; word++)
		write_le32(header + 4 * word, 0);
	const uint64 indexSize = index_section_size(count);
	const uint64 adminSize = admin_section_size(count);
	write_le32(header, kResourcesMagic);
	write_le32(header + 4, uint32(count));
	write_le32(header + 8, uint32(kHeaderSize));
	write_le32(header + 12, uint32(adminSize));

	uint8* index = image.data() + kHeaderSize;
	write_le32(index + 4 * kIndexWordOffset, uint32(kHeaderSize));
	write_le32(index + 4 * kIndexWordSize, uint32(indexSize));
	write_le32(index + 4 * kIndexWordUnknownOffset, uint32(adminSize));
	write_le32(index + 4 * kIndexWordUnknownSize,
		uint32(kUnknownSectionSize));
	write_le32(index + 4 * kIndexWordInfoOffset, uint32(layout.dataEnd));
	write_le32(index + 4 * kIndexWordInfoSize,
		uint32(layout.infoTable.size()));

	uint8* entry = index + kIndexHeaderSize;
	for (size_t i = 0; i < entries.size(); i++, entry += kIndexEntrySize) {
		write_le32(entry, uint32(layout.offsets[i]));
		write_le32(entry + 4, uint32(entries[i].size));
		write_le32(entry + 8, 0);
	}
	return image;
}


status_t
ResourceFileWriter::Write(BPositionIO& target, const Placement& placement,
	BPositionIO& source, std::vector<ResourceEntry>& entries)
{
	Layout layout;
	status_t status = Plan(entries, &layout);
	if (status != B_OK)
		return status;

	// The data first: until it is in place, the old administrative
	// sections may still cover bytes that have to move.
	if (&target != &source)
		status = _Copy(target, placement.start, source, entries, layout);
	else if (_CanMoveInPlace(entries))
		status = _MoveInPlace(target, placement.start, entries, layout);
	else
		status = _MoveThroughTemporary(target, placement.start, entries, layout);
	if (status != B_OK)
		return status;

	if (placement.standalone) {
		status = write_exactly(target, 0, kStandaloneMagic,
			sizeof(kStandaloneMagic));
	} else if (placement.hostEnd < placement.start) {
		status = resource_io::write_zeros(target, placement.hostEnd,
			placement.start - placement.hostEnd);
	}
	if (status != B_OK)
		return status;

	std::vector<uint8> admin = AdminImage(entries, layout);
	status = write_exactly(target, placement.start, admin.data(),
		admin.size());
	if (status == B_OK) {
		status = write_exactly(target, placement.start + layout.dataEnd,
			layout.infoTable.data(), layout.infoTable.size());
	}
	if (status == B_OK)
		status = target.SetSize(off_t(placement.start + layout.end));
	if (status != B_OK)
		return status;

	for (size_t i = 0; i < entries.size(); i++)
		entries[i].offset = placement.start + layout.offsets[i];
	return B_OK;
}


// Data can be moved within its file when it lies in index order without
// overlaps: then every block moves towards its place without landing on a
// block still to move. Gaps do not matter.
bool
ResourceFileWriter::_CanMoveInPlace(const std::vector<ResourceEntry>& entries)
{
	uint64 end = 0;
	for (const ResourceEntry& entry : entries) {
		if (entry.size == 0)
			continue;
		if (entry.offset < end)
			return false;
		end = entry.offset + entry.size;
	}
	return true;
}


status_t
ResourceFileWriter::_MoveInPlace(BPositionIO& io, uint64 start,
	const std::vector<ResourceEntry>& entries, const Layout& layout)
{
	// Blocks that move towards the front, front to back; then those that
	// move towards the end, back to front.
	for (size_t i = 0; i < entries.size(); i++) {
		uint64 to = start + layout.offsets[i];
		if (to < entries[i].offset) {
			status_t status = copy_range(io, entries[i].offset, io, to,
				entries[i].size);
			if (status != B_OK)
				return status;
		}
	}
	for (size_t i = entries.size(); i-- > 0;) {
		uint64 to = start + layout.offsets[i];
		if (to > entries[i].offset) {
			status_t status = copy_range(io, entries[i].offset, io, to,
				entries[i].size);
			if (status != B_OK)
				return status;
		}
	}
	return B_OK;
}


// For data out of order (replaced resources, or a file that shares bytes
// between entries): gather the data section in a scratch file, then copy
// it back in one piece.
status_t
ResourceFileWriter::_MoveThroughTemporary(BPositionIO& io, uint64 start,
	const std::vector<ResourceEntry>& entries, const Layout& layout)
{
	ScratchFile scratch;
	if (scratch.InitCheck() != B_OK)
		return scratch.InitCheck();

	for (size_t i = 0; i < entries.size(); i++) {
		status_t status = copy_range(io, entries[i].offset, scratch.File(),
			layout.offsets[i] - layout.dataOffset, entries[i].size);
		if (status != B_OK)
			return status;
	}
	return copy_range(scratch.File(), 0, io, start + layout.dataOffset,
		layout.dataEnd - layout.dataOffset);
}


status_t
ResourceFileWriter::_Copy(BPositionIO& target, uint64 start,
	BPositionIO& source, const std::vector<ResourceEntry>& entries,
	const Layout& layout)
{
	for (size_t i = 0; i < entries.size(); i++) {
		status_t status = copy_range(source, entries[i].offset, target,
			start + layout.offsets[i], entries[i].size);
		if (status != B_OK)
			return status;
	}
	return B_OK;
}

}	// namespace BPrivate

#include "Resources.h"

#include <Errors.h>
#include <File.h>
#include <Node.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include <sys/stat.h>

#include "ResourceDataWriter.h"
#include "ResourceEntry.h"
#include "ResourceFileReader.h"
#include "ResourceFileWriter.h"
#include "ResourceFormat.h"
#include "ResourceIO.h"
#include "ResourceLocator.h"

using BPrivate::ResourceDataWriter;
using BPrivate::ResourceEntry;
using BPrivate::ResourceFileReader;
using BPrivate::ResourceFileWriter;
using BPrivate::ResourceLocator;
using namespace BPrivate::resource_format;

namespace {

// One resource: where its data lies in the file and, once loaded, the
// copy handed out by LoadResource.
struct Item {
	ResourceEntry				entry;
	std::unique_ptr<uint8[]>	data;
};


// The size of the info table for the given number of types and the bytes
// of the infos: a type word and a separator per block (or one separator
// alone), then the checksum and its terminator.
uint64
info_table_size(uint64 typeCount, uint64 infoBytes)
{
	return (typeCount == 0 ? 8 : 12 * typeCount) + infoBytes + 8;
}


uint64
info_bytes(const std::string& name)
{
	return 10 + (name.empty() ? 0 : name.size() + 1);
}

// A resource about to be added: its entry with the offset its data goes
// to, and the resource of the same type and ID it replaces, if any.
struct PendingAdd {
	ResourceEntry				entry;
	Item*						replaced = nullptr;
};


// The key of the index by type and ID.
uint64
type_and_id(type_code type, int32 id)
{
	return uint64(type) << 32 | uint32(id);
}

}	// namespace


struct BResources::Data {
	std::mutex			lock;
	BFile*				file = nullptr;
	status_t			status = B_NO_INIT;
	bool				elfHost = false;
	// Read from a file of the PowerPC version: never written.
	bool				bigEndian = false;
	// Where the resources start, and (for an ELF file) where the ELF
	// contents end.
	uint64				start = kStandaloneStart;
	uint64				hostEnd = 0;
	// Index order.
	std::vector<std::unique_ptr<Item>> items;
	// The first item of each type and ID, so that an add finds the one it
	// replaces without a search through all of them.
	std::unordered_map<uint64, Item*> byTypeAndID;
	bool				modified = false;

	// Added data is written at appendAt, never below floor: the end of what
	// the file held when it was read or last synced, so that the file stays
	// readable until the next Sync.
	uint64				floor = 0;
	uint64				appendAt = 0;
	bool				appending = false;
	int32				plannedCount = 0;

	// Running totals that tell, before any data is written, whether the
	// resources still fit the format's 32-bit offsets.
	uint64				dataTotal = 0;
	uint64				infoBytes = 0;
	std::map<type_code, int32> typeCounts;
	ResourceDataWriter	dataWriter;
	// The file's node, to tell it from a source without asking each time.
	node_ref			fileRef;
	bool				fileRefKnown = false;
	CopyHook			copyHook = nullptr;
	void*				copyCookie = nullptr;

			void		Clear();
			status_t	CheckWritable() const;
			void		Use(BFile* target);
			void		Append(std::unique_ptr<Item> item);
			void		Account(const ResourceEntry& entry, bool add);
			bool		Fits(uint64 count, uint64 dataTotal,
							uint64 typeCount, uint64 infoBytes) const;
			Item*		Find(type_code type, int32 id) const;
			Item*		Find(type_code type, const char* name) const;
			Item*		FindByData(const void* data) const;
			const void*	Load(Item* item, size_t* outSize);
			status_t	Remove(Item* item);
			void		Reindex(uint64 key);
			status_t	Sync();
			std::vector<ResourceEntry> Entries() const;
			void		Adopt(const std::vector<ResourceEntry>& entries,
							uint64 end);
			status_t	PrepareAdd(type_code type, int32 id, const char* name,
							uint64 length, PendingAdd* add);
			void		FinishAdd(const PendingAdd& add);
			void		AbandonAdd(const PendingAdd& add);
};


void
BResources::Data::Clear()
{
	status = B_NO_INIT;
	elfHost = false;
	bigEndian = false;
	start = kStandaloneStart;
	hostEnd = 0;
	items.clear();
	byTypeAndID.clear();
	Use(nullptr);
	modified = false;
	floor = 0;
	appendAt = 0;
	appending = false;
	plannedCount = 0;
	dataTotal = 0;
	infoBytes = 0;
	typeCounts.clear();
}


status_t
BResources::Data::CheckWritable() const
{
	if (status != B_OK)
		return B_NO_INIT;
	return bigEndian ? B_NOT_SUPPORTED : B_OK;
}


void
BResources::Data::Use(BFile* target)
{
	file = target;
	dataWriter.SetTarget(target);
	fileRefKnown = target != nullptr && target->GetNodeRef(&fileRef) == B_OK;
}


void
BResources::Data::Append(std::unique_ptr<Item> item)
{
	byTypeAndID.emplace(type_and_id(item->entry.type, item->entry.id),
		item.get());
	items.push_back(std::move(item));
}


void
BResources::Data::Account(const ResourceEntry& entry, bool add)
{
	if (add) {
		dataTotal += entry.size;
		infoBytes += info_bytes(entry.name);
		typeCounts[entry.type]++;
		return;
	}
	dataTotal -= entry.size;
	infoBytes -= info_bytes(entry.name);
	auto type = typeCounts.find(entry.type);
	if (type != typeCounts.end() && --type->second == 0)
		typeCounts.erase(type);
}


bool
BResources::Data::Fits(uint64 count, uint64 newDataTotal, uint64 typeCount,
	uint64 newInfoBytes) const
{
	uint64 end = data_section_offset(count) + newDataTotal
		+ info_table_size(typeCount, newInfoBytes);
	return end <= kMaxResourcesSize;
}


Item*
BResources::Data::Find(type_code type, int32 id) const
{
	auto found = byTypeAndID.find(type_and_id(type, id));
	return found != byTypeAndID.end() ? found->second : nullptr;
}


Item*
BResources::Data::Find(type_code type, const char* name) const
{
	if (name == nullptr)
		return nullptr;
	for (const std::unique_ptr<Item>& item : items) {
		if (item->entry.type == type && item->entry.name == name)
			return item.get();
	}
	return nullptr;
}


Item*
BResources::Data::FindByData(const void* data) const
{
	if (data == nullptr)
		return nullptr;
	for (const std::unique_ptr<Item>& item : items) {
		if (item->data.get() == data)
			return item.get();
	}
	return nullptr;
}


const void*
BResources::Data::Load(Item* item, size_t* outSize)
{
	if (item == nullptr)
		return nullptr;
	if (item->data == nullptr) {
		// One byte at least, so that an empty resource loads as a valid
		// pointer rather than as "not found".
		const uint64 size = item->entry.size;
		std::unique_ptr<uint8[]> data(new(std::nothrow)
			uint8[size_t(size > 0 ? size : 1)]);
		if (data == nullptr || dataWriter.Flush() != B_OK)
			return nullptr;
		if (BPrivate::resource_io::read_exactly(*file, item->entry.offset,
				data.get(), size) != B_OK) {
			return nullptr;
		}
		item->data = std::move(data);
	}
	if (outSize != nullptr)
		*outSize = size_t(item->entry.size);
	return item->data.get();
}


status_t
BResources::Data::Remove(Item* item)
{
	if (item == nullptr)
		return B_BAD_VALUE;
	for (auto it = items.begin(); it != items.end(); ++it) {
		if (it->get() == item) {
			const uint64 key = type_and_id(item->entry.type, item->entry.id);
			auto found = byTypeAndID.find(key);
			const bool indexed = found != byTypeAndID.end()
				&& found->second == item;
			Account(item->entry, false);
			items.erase(it);
			modified = true;
			if (indexed)
				Reindex(key);
			return B_OK;
		}
	}
	return B_BAD_VALUE;
}


// A file may hold a second resource of a type and ID; once the first is
// gone, it is the one found.
void
BResources::Data::Reindex(uint64 key)
{
	byTypeAndID.erase(key);
	for (const std::unique_ptr<Item>& item : items) {
		if (type_and_id(item->entry.type, item->entry.id) == key) {
			byTypeAndID.emplace(key, item.get());
			return;
		}
	}
}


std::vector<ResourceEntry>
BResources::Data::Entries() const
{
	std::vector<ResourceEntry> entries;
	entries.reserve(items.size());
	for (const std::unique_ptr<Item>& item : items)
		entries.push_back(item->entry);
	return entries;
}


// After a successful write: the data now lies where the entries say, and
// the file ends at end.
void
BResources::Data::Adopt(const std::vector<ResourceEntry>& entries, uint64 end)
{
	for (size_t i = 0; i < items.size(); i++)
		items[i]->entry.offset = entries[i].offset;
	floor = end;
	appending = false;
	modified = false;
}


// Checks that a resource of length bytes may be added and tells where its
// data goes; nothing changes yet.
status_t
BResources::Data::PrepareAdd(type_code type, int32 id, const char* name,
	uint64 length, PendingAdd* add)
{
	if (length >= kMaxResourcesSize)
		return B_FILE_TOO_LARGE;

	ResourceEntry& entry = add->entry;
	entry.type = type;
	entry.id = id;
	if (name != nullptr)
		entry.name = name;
	entry.size = length;
	if (entry.name.size() + 1 > kMaxNameSize)
		return B_NAME_TOO_LONG;

	// What the set will hold afterwards, to refuse before writing.
	Item* replaced = Find(type, id);
	uint64 count = items.size() + (replaced == nullptr ? 1 : 0);
	uint64 newDataTotal = dataTotal + length;
	uint64 newInfoBytes = infoBytes + info_bytes(entry.name);
	uint64 typeCount = typeCounts.size()
		+ (typeCounts.count(type) == 0 ? 1 : 0);
	if (replaced != nullptr) {
		newDataTotal -= replaced->entry.size;
		newInfoBytes -= info_bytes(replaced->entry.name);
	}
	if (!Fits(count, newDataTotal, typeCount, newInfoBytes))
		return B_FILE_TOO_LARGE;

	if (!appending) {
		// The first data since the file was read or synced goes where the
		// data section of the finished file will begin, as far as the
		// planned count tells.
		uint64 planned = std::max<uint64>(count, uint64(plannedCount));
		appendAt = std::max(floor, start + data_section_offset(planned));
	}
	entry.offset = appendAt;
	add->replaced = replaced;
	return B_OK;
}


// The data of a prepared add is in the file: the set takes the resource.
void
BResources::Data::FinishAdd(const PendingAdd& add)
{
	appendAt = add.entry.offset + add.entry.size;
	appending = true;
	if (add.replaced != nullptr) {
		Account(add.replaced->entry, false);
		add.replaced->entry = add.entry;
		add.replaced->data.reset();
	} else {
		auto item = std::make_unique<Item>();
		item->entry = add.entry;
		Append(std::move(item));
	}
	Account(add.entry, true);
	modified = true;
}


// A failed add may have written part of its data past the end of the
// file: cut off, so that the file holds what it held before. Where even
// that fails, the next Sync rewrites the file and ends it in its place.
void
BResources::Data::AbandonAdd(const PendingAdd& add)
{
	// Between adds the file ends with the data of the last add since the
	// file was read or synced, or, before the first, where it ended then.
	const uint64 end = appending ? appendAt : floor;
	dataWriter.Discard(end);
	if (dataWriter.Flush() != B_OK) {
		modified = true;
		return;
	}
	uint64 size = 0;
	if (add.entry.offset + add.entry.size <= end
		|| (BPrivate::resource_io::stream_size(*file, &size) == B_OK
			&& size <= end)) {
		return;
	}
	if (file->SetSize(off_t(end)) != B_OK)
		modified = true;
}


status_t
BResources::Data::Sync()
{
	if (file == nullptr || status != B_OK)
		return B_NO_INIT;
	status_t result = dataWriter.Flush();
	if (result != B_OK)
		return result;
	if (!modified)
		return B_OK;

	std::vector<ResourceEntry> entries = Entries();
	// Checked first, while nothing has moved, so that a set too large to
	// store leaves file and object as they were.
	ResourceFileWriter::Layout layout;
	result = ResourceFileWriter::Plan(entries, &layout);
	if (result != B_OK)
		return result;

	ResourceFileWriter::Placement placement;
	placement.start = start;
	placement.standalone = !elfHost;
	placement.hostEnd = hostEnd;
	result = ResourceFileWriter::Write(*file, placement, *file, entries);
	if (result != B_OK) {
		// Data may have moved halfway: what the items say about the file
		// can no longer be trusted.
		status = result;
		return result;
	}
	Adopt(entries, start + layout.end);
	return B_OK;
}


// Two BFile objects open on one file: reading from one while writing the
// other would overwrite data before it is copied.
static bool
same_node(const BFile& one, const BFile& other)
{
	node_ref oneRef;
	node_ref otherRef;
	return one.GetNodeRef(&oneRef) == B_OK && other.GetNodeRef(&otherRef) == B_OK
		&& oneRef == otherRef;
}


// #pragma mark - BResources


BResources::BResources()
	:
	fData(std::make_unique<Data>())
{
}


BResources::BResources(const BFile* file, bool clobber)
	:
	fData(std::make_unique<Data>())
{
	SetTo(file, clobber);
}


BResources::~BResources()
{
	Unset();
}


status_t
BResources::SetTo(const BFile* file, bool clobber)
{
	Unset();
	std::lock_guard<std::mutex> locker(fData->lock);
	if (file == nullptr)
		return fData->status = B_BAD_VALUE;
	status_t status = file->InitCheck();
	if (status != B_OK)
		return fData->status = status;

	// The original interface takes the file as const although the object
	// writes to it; the caller hands it over for that purpose.
	BFile* target = const_cast<BFile*>(file);

	if (clobber) {
		status = target->SetSize(0);
		if (status != B_OK)
			return fData->status = status;
		fData->Use(target);
		// An emptied file is written as an empty resource file even when
		// nothing is added.
		fData->modified = true;
		return fData->status = B_OK;
	}

	ResourceFileReader reader;
	status = reader.Read(*target);
	if (status != B_OK)
		return fData->status = status;

	fData->Use(target);
	fData->elfHost = reader.HostKind() == kElf;
	fData->bigEndian = reader.Order() == byte_order::big;
	fData->start = reader.ResourcesStart();
	fData->hostEnd = reader.HostEnd();
	fData->floor = reader.FileSize();
	for (const ResourceEntry& entry : reader.Entries()) {
		auto item = std::make_unique<Item>();
		item->entry = entry;
		fData->Account(entry, true);
		fData->Append(std::move(item));
	}
	return fData->status = B_OK;
}


void
BResources::Unset()
{
	std::lock_guard<std::mutex> locker(fData->lock);
	// Nobody is left to hear about a failure here; callers who care call
	// Sync themselves first.
	fData->Sync();
	fData->Clear();
}


status_t
BResources::InitCheck() const
{
	std::lock_guard<std::mutex> locker(fData->lock);
	return fData->status;
}


const BFile&
BResources::File() const
{
	static const BFile sNoFile;
	std::lock_guard<std::mutex> locker(fData->lock);
	// Whoever reads the file sees all that was added. There is no way to
	// tell of a failure here; the next Sync reports it.
	fData->dataWriter.Flush();
	return fData->file != nullptr ? *fData->file : sNoFile;
}


bool
BResources::IsBigEndian() const
{
	std::lock_guard<std::mutex> locker(fData->lock);
	return fData->bigEndian;
}


const void*
BResources::LoadResource(type_code type, int32 id, size_t* outSize)
{
	std::lock_guard<std::mutex> locker(fData->lock);
	if (fData->status != B_OK)
		return nullptr;
	return fData->Load(fData->Find(type, id), outSize);
}


const void*
BResources::LoadResource(type_code type, const char* name, size_t* outSize)
{
	std::lock_guard<std::mutex> locker(fData->lock);
	if (fData->status != B_OK)
		return nullptr;
	return fData->Load(fData->Find(type, name), outSize);
}


status_t
BResources::AddResource(type_code type, int32 id, const void* data,
	size_t length, const char* name)
{
	std::lock_guard<std::mutex> locker(fData->lock);
	Data& d = *fData;
	status_t status = d.CheckWritable();
	if (status != B_OK)
		return status;
	if (data == nullptr && length > 0)
		return B_BAD_VALUE;

	PendingAdd add;
	status = d.PrepareAdd(type, id, name, length, &add);
	if (status != B_OK)
		return status;
	status = d.dataWriter.Write(add.entry.offset, data, length);
	if (status != B_OK) {
		d.AbandonAdd(add);
		return status;
	}
	d.FinishAdd(add);
	return B_OK;
}


status_t
BResources::AddResourceFromFile(type_code type, int32 id, BFile* source,
	const char* name)
{
	std::lock_guard<std::mutex> locker(fData->lock);
	Data& d = *fData;
	status_t status = d.CheckWritable();
	if (status != B_OK)
		return status;
	if (source == nullptr)
		return B_BAD_VALUE;
	status = source->InitCheck();
	if (status != B_OK)
		return status;
	// One look at the source tells both its size and whether it is the
	// target: reading the target while writing it would copy bytes being
	// moved.
	struct stat info;
	status = source->GetStat(&info);
	if (status != B_OK)
		return status;
	if (d.fileRefKnown && node_ref(info.st_dev, info.st_ino) == d.fileRef)
		return B_BAD_VALUE;
	const off_t size = info.st_size;
	if (size < 0)
		return B_ERROR;

	PendingAdd add;
	status = d.PrepareAdd(type, id, name, uint64(size), &add);
	if (status != B_OK)
		return status;
	status = d.dataWriter.Copy(*source, add.entry.offset, uint64(size),
		d.copyHook, d.copyCookie);
	if (status != B_OK) {
		d.AbandonAdd(add);
		return status;
	}
	d.FinishAdd(add);
	return B_OK;
}


void
BResources::SetCopyHook(CopyHook hook, void* cookie)
{
	std::lock_guard<std::mutex> locker(fData->lock);
	fData->copyHook = hook;
	fData->copyCookie = cookie;
}


bool
BResources::HasResource(type_code type, int32 id)
{
	std::lock_guard<std::mutex> locker(fData->lock);
	return fData->Find(type, id) != nullptr;
}


bool
BResources::HasResource(type_code type, const char* name)
{
	std::lock_guard<std::mutex> locker(fData->lock);
	return fData->Find(type, name) != nullptr;
}


static void
report_info(const ResourceEntry& entry, type_code* typeFound,
	int32* idFound, const char** nameFound, size_t* lengthFound)
{
	if (typeFound != nullptr)
		*typeFound = entry.type;
	if (idFound != nullptr)
		*idFound = entry.id;
	if (nameFound != nullptr)
		*nameFound = entry.name.c_str();
	if (lengthFound != nullptr)
		*lengthFound = size_t(entry.size);
}


bool
BResources::GetResourceInfo(int32 byIndex, type_code* typeFound,
	int32* idFound, const char** nameFound, size_t* lengthFound)
{
	std::lock_guard<std::mutex> locker(fData->lock);
	if (byIndex < 0 || size_t(byIndex) >= fData->items.size())
		return false;
	report_info(fData->items[byIndex]->entry, typeFound, idFound, nameFound,
		lengthFound);
	return true;
}


bool
BResources::GetResourceInfo(type_code byType, int32 andIndex,
	int32* idFound, const char** nameFound, size_t* lengthFound)
{
	std::lock_guard<std::mutex> locker(fData->lock);
	if (andIndex < 0)
		return false;
	int32 index = 0;
	for (const std::unique_ptr<Item>& item : fData->items) {
		if (item->entry.type != byType)
			continue;
		if (index++ == andIndex) {
			report_info(item->entry, nullptr, idFound, nameFound,
				lengthFound);
			return true;
		}
	}
	return false;
}


bool
BResources::GetResourceInfo(type_code byType, int32 andID,
	const char** nameFound, size_t* lengthFound)
{
	std::lock_guard<std::mutex> locker(fData->lock);
	Item* item = fData->Find(byType, andID);
	if (item == nullptr)
		return false;
	report_info(item->entry, nullptr, nullptr, nameFound, lengthFound);
	return true;
}


bool
BResources::GetResourceInfo(type_code byType, const char* andName,
	int32* idFound, size_t* lengthFound)
{
	std::lock_guard<std::mutex> locker(fData->lock);
	Item* item = fData->Find(byType, andName);
	if (item == nullptr)
		return false;
	report_info(item->entry, nullptr, idFound, nullptr, lengthFound);
	return true;
}


bool
BResources::GetResourceInfo(const void* byPointer, type_code* typeFound,
	int32* idFound, size_t* lengthFound, const char** nameFound)
{
	std::lock_guard<std::mutex> locker(fData->lock);
	Item* item = fData->FindByData(byPointer);
	if (item == nullptr)
		return false;
	report_info(item->entry, typeFound, idFound, nameFound, lengthFound);
	return true;
}


status_t
BResources::RemoveResource(const void* resource)
{
	std::lock_guard<std::mutex> locker(fData->lock);
	status_t status = fData->CheckWritable();
	if (status != B_OK)
		return status;
	return fData->Remove(fData->FindByData(resource));
}


status_t
BResources::RemoveResource(type_code type, int32 id)
{
	std::lock_guard<std::mutex> locker(fData->lock);
	status_t status = fData->CheckWritable();
	if (status != B_OK)
		return status;
	return fData->Remove(fData->Find(type, id));
}


status_t
BResources::ReadResource(type_code type, int32 id, void* data, off_t offset,
	size_t length)
{
	std::lock_guard<std::mutex> locker(fData->lock);
	if (fData->status != B_OK)
		return B_NO_INIT;
	Item* item = fData->Find(type, id);
	if (item == nullptr)
		return B_BAD_VALUE;
	const uint64 size = item->entry.size;
	if (offset < 0 || uint64(offset) > size || length > size - uint64(offset))
		return B_BAD_VALUE;
	if (length > 0 && data == nullptr)
		return B_BAD_VALUE;
	if (item->data != nullptr) {
		if (length > 0)
			memcpy(data, item->data.get() + offset, length);
		return B_OK;
	}
	status_t status = fData->dataWriter.Flush();
	if (status != B_OK)
		return status;
	return BPrivate::resource_io::read_exactly(*fData->file,
		item->entry.offset + uint64(offset), data, length);
}


status_t
BResources::Sync()
{
	std::lock_guard<std::mutex> locker(fData->lock);
	return fData->Sync();
}


status_t
BResources::WriteTo(BFile* file)
{
	std::lock_guard<std::mutex> locker(fData->lock);
	Data& d = *fData;
	if (file == nullptr)
		return B_BAD_VALUE;
	status_t status = d.CheckWritable();
	if (status != B_OK)
		return status;
	status = file->InitCheck();
	if (status != B_OK)
		return status;
	if (file == d.file || same_node(*file, *d.file)) {
		// Writing a file onto itself is a Sync.
		status = d.Sync();
		if (status == B_OK)
			d.Use(file);
		return status;
	}

	// The data is read back from the file it was added to.
	status = d.dataWriter.Flush();
	if (status != B_OK)
		return status;

	// An ELF file keeps its own contents; the PowerPC version's files are
	// never written; anything else is overwritten.
	uint64 fileSize = 0;
	status = BPrivate::resource_io::stream_size(*file, &fileSize);
	if (status != B_OK)
		return status;
	ResourceLocator::Location location;
	status = ResourceLocator::Locate(*file, fileSize, &location);
	if (status != B_OK)
		return status;
	if (!is_writable_host(location.host))
		return B_NOT_SUPPORTED;
	ResourceFileWriter::Placement placement;
	placement.start = kStandaloneStart;
	placement.standalone = true;
	if (location.host == kElf) {
		placement.start = location.start;
		placement.standalone = false;
		placement.hostEnd = location.hostEnd;
	}

	std::vector<ResourceEntry> entries = d.Entries();
	ResourceFileWriter::Layout layout;
	status = ResourceFileWriter::Plan(entries, &layout);
	if (status == B_OK)
		status = ResourceFileWriter::Write(*file, placement, *d.file, entries);
	if (status != B_OK)
		return status;

	d.Use(file);
	d.elfHost = !placement.standalone;
	d.start = placement.start;
	d.hostEnd = placement.hostEnd;
	d.Adopt(entries, placement.start + layout.end);
	return B_OK;
}


status_t
BResources::PlanResourceCount(int32 count)
{
	std::lock_guard<std::mutex> locker(fData->lock);
	if (count < 0)
		return B_BAD_VALUE;
	status_t status = fData->CheckWritable();
	if (status != B_OK)
		return status;
	if (fData->appending)
		return B_NOT_ALLOWED;
	fData->plannedCount = count;
	return B_OK;
}

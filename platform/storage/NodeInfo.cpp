/*
 * Reads and writes a node's MIME type through the attribute calls of a borrowed BNode. SetTo() has
 * to succeed first: both accessors check the status it leaves and give B_NO_INIT otherwise, so
 * they never reach a null node.
 */
#include <NodeInfo.h>

#include <Node.h>
#include <TypeConstants.h>

#include <cstring>

namespace {

// The attribute BNode stores as "user.mime_type".
const char* const kTypeAttribute = "mime_type";

}	// namespace


BNodeInfo::BNodeInfo() = default;


BNodeInfo::BNodeInfo(BNode* node)
{
	SetTo(node);
}


BNodeInfo::~BNodeInfo() = default;


status_t
BNodeInfo::SetTo(BNode* node)
{
	// Dropped first, so a failed call does not keep the previous node.
	fNode = nullptr;
	if (node == nullptr)
		return fStatus = B_BAD_VALUE;
	if (node->InitCheck() != B_OK)
		return fStatus = node->InitCheck();
	fNode = node;
	return fStatus = B_OK;
}


status_t
BNodeInfo::GetType(char* type) const
{
	if (type == nullptr)
		return B_BAD_VALUE;
	if (fStatus != B_OK)
		return B_NO_INIT;
	char buffer[B_MIME_TYPE_LENGTH];
	ssize_t length = fNode->ReadAttr(kTypeAttribute, B_MIME_STRING_TYPE, 0,
		buffer, sizeof(buffer));
	if (length < 0)
		return static_cast<status_t>(length);
	// Other programs may have stored the string with its NUL.
	size_t size = strnlen(buffer, static_cast<size_t>(length));
	// No NUL within the whole buffer: the string plus its terminator would not fit in type, which
	// stays untouched on every error.
	if (size >= B_MIME_TYPE_LENGTH)
		return B_BAD_DATA;
	memcpy(type, buffer, size);
	type[size] = '\0';
	return B_OK;
}


status_t
BNodeInfo::SetType(const char* type)
{
	if (fStatus != B_OK)
		return B_NO_INIT;
	if (type == nullptr) {
		status_t status = fNode->RemoveAttr(kTypeAttribute);
		// Removing a type that is not there counts as success.
		return status == B_ENTRY_NOT_FOUND ? B_OK : status;
	}
	size_t length = strlen(type);
	if (length >= B_MIME_TYPE_LENGTH)
		return B_BAD_VALUE;
	ssize_t written = fNode->WriteAttr(kTypeAttribute, B_MIME_STRING_TYPE, 0,
		type, length);
	return written < 0 ? static_cast<status_t>(written) : B_OK;
}

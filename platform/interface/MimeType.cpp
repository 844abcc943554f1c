/*
 * Checks, stores, splits and compares MIME type strings. SetTo stores only what the static IsValid
 * accepts, and the status it leaves decides how the other methods answer. The text keeps the case
 * it was given, since letters are folded only during a comparison.
 */
#include <MimeType.h>

#include <cctype>
#include <cstring>

namespace {

// The characters MIME reserves ("tspecials"), which a type never holds.
const char* const kReserved = "()<>@,;:\\\"/[]?=";


bool
valid_part(const char* start, size_t length)
{
	if (length == 0)
		return false;
	for (size_t i = 0; i < length; i++) {
		const unsigned char c = static_cast<unsigned char>(start[i]);
		if (c <= 32 || c >= 127 || std::strchr(kReserved, c) != nullptr)
			return false;
	}
	return true;
}


bool
equal_types(const std::string& a, const char* b)
{
	if (b == nullptr || a.size() != std::strlen(b))
		return false;
	for (size_t i = 0; i < a.size(); i++) {
		if (std::tolower(static_cast<unsigned char>(a[i]))
			!= std::tolower(static_cast<unsigned char>(b[i]))) {
			return false;
		}
	}
	return true;
}

}	// namespace


BMimeType::BMimeType()
	:
	fStatus(B_NO_INIT)
{
}


BMimeType::BMimeType(const char* mimeType)
	:
	fStatus(B_NO_INIT)
{
	SetTo(mimeType);
}


BMimeType::~BMimeType() = default;


status_t
BMimeType::SetTo(const char* mimeType)
{
	// The old type goes first, so a rejected string leaves the object without a type.
	Unset();
	if (!IsValid(mimeType)) {
		fStatus = B_BAD_VALUE;
		return fStatus;
	}
	fType = mimeType;
	fStatus = B_OK;
	return B_OK;
}


void
BMimeType::Unset()
{
	fType.clear();
	fStatus = B_NO_INIT;
}


status_t
BMimeType::InitCheck() const
{
	return fStatus;
}


const char*
BMimeType::Type() const
{
	return fStatus == B_OK ? fType.c_str() : nullptr;
}


bool
BMimeType::IsValid() const
{
	return fStatus == B_OK;
}


bool
BMimeType::IsSupertypeOnly() const
{
	return fStatus == B_OK && fType.find('/') == std::string::npos;
}


status_t
BMimeType::GetSupertype(BMimeType* supertype) const
{
	if (supertype == nullptr)
		return B_BAD_VALUE;
	// Cleared before the checks below, so a failure leaves no stale result in it.
	supertype->Unset();
	if (fStatus != B_OK)
		return B_NO_INIT;
	const size_t slash = fType.find('/');
	if (slash == std::string::npos)
		return B_BAD_VALUE;
	return supertype->SetTo(fType.substr(0, slash).c_str());
}


bool
BMimeType::Contains(const BMimeType* type) const
{
	if (type == nullptr || fStatus != B_OK || type->fStatus != B_OK)
		return false;
	if (*this == *type)
		return true;
	// "text" contains "text/plain" because the latter's supertype equals it; the reverse stops
	// here.
	if (!IsSupertypeOnly())
		return false;
	BMimeType super;
	return type->GetSupertype(&super) == B_OK && *this == super;
}


bool
BMimeType::operator==(const BMimeType& type) const
{
	// Two objects without a valid type are equal, whether their status is B_NO_INIT or
	// B_BAD_VALUE.
	if (fStatus != B_OK || type.fStatus != B_OK)
		return fStatus != B_OK && type.fStatus != B_OK;
	return equal_types(fType, type.fType.c_str());
}


bool
BMimeType::operator==(const char* type) const
{
	// Unlike the overload above, an unset object matches nothing here, not even NULL.
	return fStatus == B_OK && equal_types(fType, type);
}


bool
BMimeType::IsValid(const char* mimeType)
{
	if (mimeType == nullptr)
		return false;
	const size_t length = std::strlen(mimeType);
	if (length == 0 || length >= B_MIME_TYPE_LENGTH)
		return false;
	const char* slash = std::strchr(mimeType, '/');
	if (slash == nullptr)
		return valid_part(mimeType, length);
	// Splits at the first slash: "text/plain" gives lengths 4 and 10 - 4 - 1 = 5. A second slash
	// falls into the subtype and fails as a reserved character; "text/" fails on its empty
	// subtype.
	return valid_part(mimeType, size_t(slash - mimeType))
		&& valid_part(slash + 1, length - size_t(slash - mimeType) - 1);
}

// A MIME type string ("supertype/subtype"), checked and compared without
// regard to case. The file-type database of the original platform is not
// kept on Linux: the only type that has an icon is the running
// application's own signature, whose icons are its own resources.
#ifndef _MIME_TYPE_H
#define _MIME_TYPE_H

#include <string>

#include <StorageDefs.h>

class BBitmap;

enum icon_size {
	B_LARGE_ICON = 32,
	B_MINI_ICON = 16,
};


class BMimeType {
public:
							BMimeType();
							BMimeType(const char* mimeType);
	virtual					~BMimeType();

	// B_BAD_VALUE for NULL or a string that is no valid MIME type.
			status_t		SetTo(const char* mimeType);
			void			Unset();
			status_t		InitCheck() const;

	// NULL while not set to a valid type.
			const char*		Type() const;
			bool			IsValid() const;
			bool			IsSupertypeOnly() const;
			status_t		GetSupertype(BMimeType* supertype) const;
	// Equal types, or this a supertype of type.
			bool			Contains(const BMimeType* type) const;

			bool			operator==(const BMimeType& type) const;
			bool			operator==(const char* type) const;

	// A type string: a supertype and an optional "/subtype", printable
	// ASCII without spaces and the characters MIME reserves, shorter than
	// B_MIME_TYPE_LENGTH.
	static	bool			IsValid(const char* mimeType);

	// The icon of the type into icon, whose bounds must be 32 x 32 pixels
	// for B_LARGE_ICON and 16 x 16 for B_MINI_ICON (B_BAD_VALUE
	// otherwise); the pixels are converted to the bitmap's colour space.
	// For the running application's signature the icon comes from its
	// own resources; every other type, and an application without that
	// icon, gives B_ENTRY_NOT_FOUND. B_NO_INIT while not set.
			status_t		GetIcon(BBitmap* icon, icon_size which) const;

private:
			std::string		fType;
			status_t		fStatus;
};

#endif	// _MIME_TYPE_H

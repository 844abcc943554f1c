// A program for the tests of "rsrc attach": prints the resources it finds
// attached to itself, one line each (type, ID, size, name), or "none".

#include <Application.h>
#include <Resources.h>

#include <cinttypes>
#include <cstdio>

int
main()
{
	BResources* resources = BApplication::AppResources();
	if (resources == NULL) {
		printf("none\n");
		return 0;
	}
	type_code type;
	int32 id;
	const char* name;
	size_t size;
	for (int32 i = 0; resources->GetResourceInfo(i, &type, &id, &name, &size);
			i++) {
		printf("%c%c%c%c %" PRId32 " %zu %s\n", char(type >> 24),
			char(type >> 16), char(type >> 8), char(type), id, size, name);
	}
	// The data must be readable too, not only the index.
	size_t length = 0;
	const char* signature = static_cast<const char*>(
		resources->LoadResource('MIMS', "BEOS:APP_SIG", &length));
	if (signature != NULL && length > 0 && signature[length - 1] == '\0')
		printf("signature %s\n", signature);
	return 0;
}

/* What a program that quits with everything saved cannot do without:
 * each file written under a temporary name beside it, synced, renamed
 * over the old one, and the rename synced in its folder. The quit
 * benchmark measures the program's quit against it, with the files the
 * program writes and their sizes.
 *
 *   quit_peer FOLDER NAME SIZE [NAME SIZE ...]
 */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int
write_all(int fd, const char* bytes, size_t size)
{
	while (size > 0) {
		ssize_t written = write(fd, bytes, size);
		if (written <= 0)
			return -1;
		bytes += written;
		size -= (size_t)written;
	}
	return 0;
}


static int
replace(const char* folder, const char* name, size_t size)
{
	char final[4096];
	char temporary[4096];
	snprintf(final, sizeof(final), "%s/%s", folder, name);
	snprintf(temporary, sizeof(temporary), "%s/.%s.XXXXXX", folder, name);
	int fd = mkstemp(temporary);
	if (fd < 0)
		return -1;
	char* bytes = calloc(1, size + 1);
	int status = bytes == NULL || write_all(fd, bytes, size) != 0
		|| fsync(fd) != 0 || close(fd) != 0
		|| rename(temporary, final) != 0 ? -1 : 0;
	free(bytes);
	int folderFD = open(folder, O_RDONLY | O_DIRECTORY);
	if (status == 0 && (folderFD < 0 || fsync(folderFD) != 0))
		status = -1;
	if (folderFD >= 0)
		close(folderFD);
	return status;
}


int
main(int argc, char** argv)
{
	if (argc < 4 || argc % 2 != 0) {
		fputs("usage: quit_peer FOLDER NAME SIZE [NAME SIZE ...]\n", stderr);
		return 2;
	}
	for (int i = 2; i + 1 < argc; i += 2) {
		if (replace(argv[1], argv[i], strtoul(argv[i + 1], NULL, 10)) != 0) {
			perror(argv[i]);
			return 1;
		}
	}
	return 0;
}

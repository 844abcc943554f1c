#include "FolderPathCache.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using BPrivate::FolderPathCache;
using pelko_test::ScopedTempDir;
using pelko_test::WriteFile;

namespace {

// An inode number is unique only within its device, so the two belong together as the identity of
// a folder.
struct Node {
	dev_t device = 0;
	ino_t node = 0;
};


Node
node_of(const std::string& path)
{
	struct stat st;
	// A non-fatal check, because ASSERT macros return without a value and cannot be used in a
	// function that returns one.
	EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
	return Node{st.st_dev, st.st_ino};
}


// What happens to temp/parent/folder behind the cache's back.
struct Change {
	const char* name;
	std::function<void(const ScopedTempDir&)> apply;
	// Whether a folder is found at the old path afterwards (another one).
	bool somethingAtOldPath;
};


// GoogleTest finds this by argument lookup and prints the change's name in failure messages
// instead of its raw bytes.
void
PrintTo(const Change& change, std::ostream* out)
{
	*out << change.name;
}


const Change kChanges[] = {
	{"FolderDeleted", [](const ScopedTempDir& temp) {
		ASSERT_EQ(rmdir(temp.Join("parent/folder").c_str()), 0);
	}, false},
	{"FolderRenamed", [](const ScopedTempDir& temp) {
		ASSERT_EQ(rename(temp.Join("parent/folder").c_str(),
			temp.Join("parent/renamed").c_str()), 0);
	}, false},
	{"ParentRenamed", [](const ScopedTempDir& temp) {
		ASSERT_EQ(rename(temp.Join("parent").c_str(),
			temp.Join("moved").c_str()), 0);
	}, false},
	{"ReplacedByAnotherOfTheSameName", [](const ScopedTempDir& temp) {
		// The replacement is made while the old folder still exists, so the two must have
		// different inodes; deleting first could let the number be reused. Renaming a folder onto
		// an empty one replaces it.
		ASSERT_EQ(mkdir(temp.Join("parent/other").c_str(), 0755), 0);
		ASSERT_EQ(rename(temp.Join("parent/other").c_str(),
			temp.Join("parent/folder").c_str()), 0);
	}, true},
};


// The inotify watches this process holds, as the kernel counts them.
size_t
kernel_watches()
{
	size_t count = 0;
	for (const auto& fd : std::filesystem::directory_iterator(
			"/proc/self/fdinfo")) {
		std::ifstream info(fd.path());
		std::string line;
		while (std::getline(info, line))
			count += line.rfind("inotify wd:", 0) == 0 ? 1 : 0;
	}
	return count;
}

}	// namespace


// temp/parent/folder, known to a cache and confirmed, as after the first
// lookups of a folder.
class FolderPathCacheTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		ASSERT_EQ(mkdir(fTemp.Join("parent").c_str(), 0755), 0);
		ASSERT_EQ(mkdir(fFolder.c_str(), 0755), 0);
		fNode = node_of(fFolder);
	}

	// Remember alone only states the path; the Lookup after it makes the cache confirm it, and
	// only then is the watched state compared.
	void Confirm(FolderPathCache& cache, bool watched)
	{
		cache.Remember(fNode.device, fNode.node, fFolder);
		std::string path;
		ASSERT_EQ(cache.Lookup(fNode.device, fNode.node, &path), B_OK);
		EXPECT_EQ(path, fFolder);
		ASSERT_EQ(cache.IsWatched(fNode.device, fNode.node), watched);
	}

	// The folder and a second one beside it, fOther, both looked up,
	// confirmed and watched.
	void ConfirmBoth(FolderPathCache& cache)
	{
		Confirm(cache, true);
		ASSERT_EQ(mkdir(fOther.c_str(), 0755), 0);
		fOtherNode = node_of(fOther);
		cache.Remember(fOtherNode.device, fOtherNode.node, fOther);
		std::string found;
		ASSERT_EQ(cache.Lookup(fOtherNode.device, fOtherNode.node, &found),
			B_OK);
		ASSERT_TRUE(cache.IsWatched(fOtherNode.device, fOtherNode.node));
		ASSERT_GT(kernel_watches(), 0u);
	}

	ScopedTempDir fTemp;
	const std::string fFolder = fTemp.Join("parent/folder");
	Node fNode;
	const std::string fOther = fTemp.Join("parent/other");
	Node fOtherNode;
};


class FolderPathCacheChangeTest : public FolderPathCacheTest,
	public ::testing::WithParamInterface<std::tuple<Change, bool>> {
};


TEST_P(FolderPathCacheChangeTest, AFolderChangedBehindItsBackStopsResolving)
{
	const auto& [change, watch] = GetParam();
	FolderPathCache cache(watch);
	Confirm(cache, watch);
	Node found;
	// Fills the other direction too, from path to node, so that both have something to go stale.
	ASSERT_EQ(cache.Find(fFolder, &found.device, &found.node), B_OK);
	EXPECT_EQ(found.node, fNode.node);

	change.apply(fTemp);

	std::string path;
	// Even a folder that lives on under another name must not resolve, since its old path no
	// longer leads to it.
	EXPECT_EQ(cache.Lookup(fNode.device, fNode.node, &path),
		B_ENTRY_NOT_FOUND) << path;
	status_t status = cache.Find(fFolder, &found.device, &found.node);
	if (change.somethingAtOldPath) {
		ASSERT_EQ(status, B_OK);
		// The path leads to a folder again, but the answer must be the newcomer's node and not the
		// remembered one.
		EXPECT_EQ(found.node, node_of(fFolder).node);
		EXPECT_NE(found.node, fNode.node);
	} else
		EXPECT_EQ(status, B_ENTRY_NOT_FOUND);
}


// Four changes, each with and without watching, make eight tests, with names such as
// FolderDeleted_Watched.
INSTANTIATE_TEST_SUITE_P(Changes, FolderPathCacheChangeTest,
	::testing::Combine(::testing::ValuesIn(kChanges), ::testing::Bool()),
	[](const ::testing::TestParamInfo<std::tuple<Change, bool>>& info) {
		return std::string(std::get<0>(info.param).name)
			+ (std::get<1>(info.param) ? "_Watched" : "_CheckedWithStat");
	});


TEST_F(FolderPathCacheTest, ChangesToFilesAndSiblingsKeepTheFolderWatched)
{
	FolderPathCache cache;
	Confirm(cache, true);
	// None of these steps alters the way to the folder: they change its contents or a sibling.
	// Dropping the watch for them would cost a fresh check after each ordinary file operation.
	WriteFile(fFolder + "/file", "data");
	ASSERT_EQ(rename((fFolder + "/file").c_str(),
		(fFolder + "/renamed").c_str()), 0);
	ASSERT_EQ(unlink((fFolder + "/renamed").c_str()), 0);
	ASSERT_EQ(mkdir(fTemp.Join("parent/sibling").c_str(), 0755), 0);
	ASSERT_EQ(rename(fTemp.Join("parent/sibling").c_str(),
		fTemp.Join("parent/moved").c_str()), 0);
	EXPECT_TRUE(cache.IsWatched(fNode.device, fNode.node));

	// A change of permissions on the way is checked once more.
	ASSERT_EQ(chmod(fTemp.Join("parent").c_str(), 0700), 0);
	EXPECT_FALSE(cache.IsWatched(fNode.device, fNode.node));
	std::string path;
	// The path still holds, so this lookup succeeds and puts the entry back under watch.
	EXPECT_EQ(cache.Lookup(fNode.device, fNode.node, &path), B_OK);
	EXPECT_TRUE(cache.IsWatched(fNode.device, fNode.node));
}


// The queue is read only when something is in it: each rename, after any
// number of lookups that found it empty and after the reads of the
// renames before, is seen by the very next lookup.
TEST_F(FolderPathCacheTest, EveryRenameIsSeenByTheNextLookup)
{
	FolderPathCache cache;
	std::vector<std::string> folders;
	std::vector<Node> nodes;
	for (int i = 0; i < 4; i++) {
		folders.push_back(fTemp.Join("parent/f" + std::to_string(i)));
		ASSERT_EQ(mkdir(folders.back().c_str(), 0755), 0);
		nodes.push_back(node_of(folders.back()));
		cache.Remember(nodes.back().device, nodes.back().node,
			folders.back());
	}
	std::string path;
	for (size_t renamed = 0; renamed < folders.size(); renamed++) {
		for (int lookup = 0; lookup < 3; lookup++) {
			for (size_t i = renamed; i < folders.size(); i++) {
				ASSERT_EQ(cache.Lookup(nodes[i].device, nodes[i].node,
					&path), B_OK);
				ASSERT_TRUE(cache.IsWatched(nodes[i].device, nodes[i].node));
			}
		}
		ASSERT_EQ(rename(folders[renamed].c_str(),
			(folders[renamed] + "-moved").c_str()), 0);
		EXPECT_EQ(cache.Lookup(nodes[renamed].device, nodes[renamed].node,
			&path), B_ENTRY_NOT_FOUND) << path;
	}
}


TEST_F(FolderPathCacheTest, AFolderMovedThroughTheKitIsFollowedAndWatchedAgain)
{
	FolderPathCache cache;
	Confirm(cache, true);
	const std::string moved = fTemp.Join("moved");
	ASSERT_EQ(rename(fTemp.Join("parent").c_str(), moved.c_str()), 0);
	// Tells the cache about the rename, unlike the ParentRenamed case. The leading part of the
	// stored path is exchanged, so parent/folder becomes moved/folder and keeps resolving.
	cache.Moved(fTemp.Join("parent"), moved);

	std::string path;
	ASSERT_EQ(cache.Lookup(fNode.device, fNode.node, &path), B_OK);
	EXPECT_EQ(path, moved + "/folder");
	EXPECT_TRUE(cache.IsWatched(fNode.device, fNode.node));
	Node found;
	EXPECT_EQ(cache.Find(fFolder, &found.device, &found.node),
		B_ENTRY_NOT_FOUND);
}


TEST_F(FolderPathCacheTest, APathThroughALinkIsCheckedEveryTime)
{
	// The link can be pointed elsewhere without any event on the folder.
	ASSERT_EQ(mkdir(fTemp.Join("elsewhere").c_str(), 0755), 0);
	ASSERT_EQ(mkdir(fTemp.Join("elsewhere/folder").c_str(), 0755), 0);
	const std::string link = fTemp.Join("link");
	// The target is relative to the folder holding the link, so link/folder is the same node as
	// parent/folder.
	ASSERT_EQ(symlink("parent", link.c_str()), 0);
	FolderPathCache cache;
	Node found;
	ASSERT_EQ(cache.Find(link + "/folder", &found.device, &found.node), B_OK);
	// Asked twice because a second Find is enough to get a plain path watched, as the overflow
	// test shows; through a link it must not be.
	ASSERT_EQ(cache.Find(link + "/folder", &found.device, &found.node), B_OK);
	EXPECT_EQ(found.node, fNode.node);
	EXPECT_FALSE(cache.IsWatched(fNode.device, fNode.node));

	ASSERT_EQ(unlink(link.c_str()), 0);
	ASSERT_EQ(symlink("elsewhere", link.c_str()), 0);
	std::string path;
	// The node still exists at parent/folder, but the path the cache knew for it now leads
	// elsewhere.
	EXPECT_EQ(cache.Lookup(fNode.device, fNode.node, &path),
		B_ENTRY_NOT_FOUND);
	ASSERT_EQ(cache.Find(link + "/folder", &found.device, &found.node), B_OK);
	EXPECT_EQ(found.node, node_of(fTemp.Join("elsewhere/folder")).node);
}


TEST_F(FolderPathCacheTest, AnOverflowedQueueDropsEverythingWatched)
{
	int limit = 0;
	// The limit stays 0 if the file cannot be read, and the test is then skipped. A very large
	// limit is skipped as well, as the loop below makes more renames than the limit.
	std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> limit;
	if (limit <= 0 || limit > 100000)
		GTEST_SKIP() << "the event queue's limit is " << limit;
	FolderPathCache cache;
	Confirm(cache, true);

	// Two events a move; the deletion after the limit is lost.
	const std::string a = fTemp.Join("parent/a");
	const std::string b = fTemp.Join("parent/b");
	WriteFile(a, "");
	// Each round makes two renames and so four events. With a limit of 16384 that is 8193 rounds
	// and 32772 events, well past the limit.
	for (int i = 0; i <= limit / 2; i++) {
		ASSERT_EQ(rename(a.c_str(), b.c_str()), 0);
		ASSERT_EQ(rename(b.c_str(), a.c_str()), 0);
	}
	ASSERT_EQ(rmdir(fFolder.c_str()), 0);

	std::string path;
	EXPECT_EQ(cache.Lookup(fNode.device, fNode.node, &path),
		B_ENTRY_NOT_FOUND) << path;
	const std::string again = fTemp.Join("again");
	ASSERT_EQ(mkdir(again.c_str(), 0755), 0);
	Node found;
	// The cache must also recover: a folder met after the overflow gets watched as usual.
	ASSERT_EQ(cache.Find(again, &found.device, &found.node), B_OK);
	ASSERT_EQ(cache.Find(again, &found.device, &found.node), B_OK);
	EXPECT_TRUE(cache.IsWatched(found.device, found.node));
}


TEST_F(FolderPathCacheTest, SeveralThreadsShareOneCache)
{
	FolderPathCache cache;
	std::vector<std::string> folders;
	for (int i = 0; i < 8; i++) {
		folders.push_back(fTemp.Join("parent/f" + std::to_string(i)));
		ASSERT_EQ(mkdir(folders.back().c_str(), 0755), 0);
	}
	std::vector<std::thread> threads;
	std::vector<int> failures(4, 0);
	for (int t = 0; t < 4; t++) {
		// The thread number is copied because the loop variable goes on changing. The rest is
		// shared by reference and outlives the threads, which are joined below.
		threads.emplace_back([&, t] {
			for (int round = 0; round < 200; round++) {
				// Starting points are shifted by the thread number, so threads meet the same
				// folders at different times: thread 0 reaches f1 in round 1, where thread 1
				// began.
				const std::string& folder = folders[(t + round) % 8];
				Node found;
				std::string path;
				if (cache.Find(folder, &found.device, &found.node) != B_OK
					|| cache.Lookup(found.device, found.node, &path) != B_OK
					|| path != folder
					|| !cache.Confirms(found.device, found.node, folder)) {
					// Each thread writes its own element, so the counters need no lock, and they
					// are read after the join.
					failures[t]++;
				}
			}
		});
	}
	for (std::thread& thread : threads)
		thread.join();
	for (int t = 0; t < 4; t++)
		EXPECT_EQ(failures[t], 0) << "thread " << t;
}


// The last saves of a program: a rename made before the cache stopped
// watching is seen, an answer confirmed before holds without a look at the
// disk, and no watch is left for the program's end to wait for.
TEST_F(FolderPathCacheTest, StoppedWatchingItSeesWhatCameBeforeAndHoldsNoWatch)
{
	FolderPathCache cache;
	ASSERT_NO_FATAL_FAILURE(ConfirmBoth(cache));
	const std::string& other = fOther;
	const Node& otherNode = fOtherNode;
	std::string path;

	ASSERT_EQ(rename(other.c_str(), (other + "-moved").c_str()), 0);
	cache.StopWatching();
	EXPECT_EQ(kernel_watches(), 0u);
	EXPECT_EQ(cache.Lookup(otherNode.device, otherNode.node, &path),
		B_ENTRY_NOT_FOUND) << path;
	ASSERT_EQ(cache.Lookup(fNode.device, fNode.node, &path), B_OK);
	EXPECT_EQ(path, fFolder);

	// A folder met from now on is still checked, and stays unwatched.
	const std::string later = fTemp.Join("later");
	ASSERT_EQ(mkdir(later.c_str(), 0755), 0);
	Node found;
	ASSERT_EQ(cache.Find(later, &found.device, &found.node), B_OK);
	ASSERT_EQ(cache.Lookup(found.device, found.node, &path), B_OK);
	EXPECT_FALSE(cache.IsWatched(found.device, found.node));
	EXPECT_EQ(kernel_watches(), 0u);
	ASSERT_EQ(rmdir(later.c_str()), 0);
	EXPECT_EQ(cache.Lookup(found.device, found.node, &path),
		B_ENTRY_NOT_FOUND);
}


// What was made from the paths at one version holds while the version
// stays: lookups of watched folders leave it, a change seen moves it, and
// so does an answer nothing watches.
TEST_F(FolderPathCacheTest, TheVersionMovesExactlyWhenAPathMayHaveChanged)
{
	FolderPathCache cache;
	Confirm(cache, true);
	std::string path;
	const uint64 start = cache.Version();
	for (int i = 0; i < 3; i++)
		ASSERT_EQ(cache.Lookup(fNode.device, fNode.node, &path), B_OK);
	Node found;
	ASSERT_EQ(cache.Find(fFolder, &found.device, &found.node), B_OK);
	WriteFile(fFolder + "/file", "bytes");
	EXPECT_EQ(cache.Version(), start) << "nothing changed";

	ASSERT_EQ(rename(fFolder.c_str(), (fFolder + "-moved").c_str()), 0);
	const uint64 renamed = cache.Version();
	EXPECT_NE(renamed, start) << "a rename was queued";

	FolderPathCache unwatched(false);
	unwatched.Remember(fNode.device, fNode.node, fFolder + "-moved");
	const uint64 before = unwatched.Version();
	ASSERT_EQ(unwatched.Lookup(fNode.device, fNode.node, &path), B_OK);
	EXPECT_NE(unwatched.Version(), before) << "an answer checked only now";
}


// A batch sees every move made before it began; a move during it is seen
// by other threads at once and by the batch's own thread once it ends.
TEST_F(FolderPathCacheTest, ABatchSeesWhatCameBeforeItAndHoldsUpNoOtherThread)
{
	FolderPathCache cache;
	ASSERT_NO_FATAL_FAILURE(ConfirmBoth(cache));
	const std::string& other = fOther;
	const Node& otherNode = fOtherNode;
	std::string path;
	ASSERT_EQ(rename(other.c_str(), (other + "-before").c_str()), 0);
	cache.BeginBatch();
	EXPECT_EQ(cache.Lookup(otherNode.device, otherNode.node, &path),
		B_ENTRY_NOT_FOUND) << path;

	ASSERT_EQ(rename(fFolder.c_str(), (fFolder + "-during").c_str()), 0);
	status_t elsewhere = B_OK;
	std::thread([&] {
		elsewhere = cache.Lookup(fNode.device, fNode.node, &path);
	}).join();
	EXPECT_EQ(elsewhere, B_ENTRY_NOT_FOUND) << "another thread";
	cache.EndBatch();
	EXPECT_EQ(cache.Lookup(fNode.device, fNode.node, &path),
		B_ENTRY_NOT_FOUND) << path;
}

// BApplication::AppResources in a program that carries no resources. The
// program with resources attached is tested through the attach probe
// (tests/tools/RsrcTest.cpp).

#include <Application.h>
#include <Resources.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(AppResourcesTest, NullWithoutAttachedResources)
{
	EXPECT_EQ(BApplication::AppResources(), nullptr);
	EXPECT_EQ(BApplication::AppResources(), nullptr) << "and stays so";
}


TEST(AppResourcesTest, FirstUseFromManyThreadsAtOnce)
{
	std::vector<BResources*> found(8, reinterpret_cast<BResources*>(1));
	std::vector<std::thread> threads;
	for (size_t i = 0; i < found.size(); i++)
		threads.emplace_back([&found, i] {
			found[i] = BApplication::AppResources();
		});
	for (std::thread& thread : threads)
		thread.join();
	for (BResources* resources : found)
		EXPECT_EQ(resources, BApplication::AppResources());
}

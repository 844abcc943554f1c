// The project history at its fullest in this program, for the benchmarks
// of its file and of the messages it is made of: 10 projects of 1,000
// sources each.
#ifndef HISTORY_PROJECTS_H
#define HISTORY_PROJECTS_H

#include "project/TProjProf.h"

#include <Entry.h>

#include "BenchSupport.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace bench {

const int kHistoryProjects = 10;
const int kSourcesPerProject = 1000;


// Project number project, its sources in a folder of its own below root.
// The sources are real files: an item archives the path its reference
// resolves to.
inline TProjProf
make_project(const std::filesystem::path& root, int project)
{
	std::filesystem::path folder = root / ("project"
		+ std::to_string(project));
	std::filesystem::create_directories(folder);
	TProjProf proj;
	for (int i = 0; i < kSourcesPerProject; i++) {
		const std::string path = (folder / ("image" + std::to_string(i)
			+ ".png")).string();
		std::ofstream(path) << "\x89PNG";
		entry_ref ref;
		if (get_ref_for_path(path.c_str(), &ref) != B_OK)
			die("no reference to " + path);
		proj.fSItems.AddItem(new TCPelkoSItem(ref, 1000 + i,
			("image" + std::to_string(i)).c_str()));
	}
	proj.fDest = (folder / "out.rsrc").string().c_str();
	proj.fProjName = ("project " + std::to_string(project)).c_str();
	proj.fRsrcIDText = "2000";
	proj.fRsrcNameText = "image1000";
	proj.fSrcText = (folder / "image999.png").string().c_str();
	return proj;
}

}	// namespace bench

#endif	// HISTORY_PROJECTS_H

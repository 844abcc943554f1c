// The main view's children as its tests reach them: by their view names,
// since the view keeps its pointers to them private.
#ifndef PELKO_VIEW_CHILDREN_H
#define PELKO_VIEW_CHILDREN_H

#include <View.h>

#include <gtest/gtest.h>

namespace pelko_test {

// A child of view by its view name; the main view names each after its
// role ("TxtCtrlSrc", "ButtonGo", "LViewSrc").
template<typename Kind>
Kind*
ChildOf(const BView* view, const char* name)
{
	Kind* child = dynamic_cast<Kind*>(view->FindView(name));
	EXPECT_NE(child, nullptr) << name;
	return child;
}

}	// namespace pelko_test

#endif	// PELKO_VIEW_CHILDREN_H

// The main view on the headless display: its layout and labels in both
// languages, sources arriving by drops and by hand, the IDs and names it
// proposes, moving, removing and renumbering, the save panel's name, its
// keys, and the exchange of projects with the history and the exit state.
// Go has tests of its own.
#include "mainwin/MainViewTestSupport.h"

#include "project/TProjProf.h"

#include <Box.h>
#include <Directory.h>
#include <ScrollView.h>

#include <cmath>
#include <cstdint>

using namespace pelko_test;

namespace {

struct Child {
	const char*	name;
	BRect		frame;
	const char*	japanese;
	const char*	english;
};

// Creation order, which is also the keyboard's.
const Child kChildren[] = {
	{"StrViewSrc", BRect(10, 10, 410, 22), "S・取り込む画像（ 0 個のファイル）",
		"Source images (0 files)"},
	{"ButtonUp", BRect(420, 35, 490, 59), "↑", "↑"},
	{"ButtonDown", BRect(420, 65, 490, 89), "↓", "↓"},
	{"ButtonRemove", BRect(420, 95, 490, 119), "R・削除", "Remove"},
	{"TxtCtrlSrc", BRect(10, 130, 410, 149), "F・画像ファイル名", "File name"},
	{"ButtonReferSrc", BRect(420, 130, 490, 154), "X・参照", "Browse ..."},
	{"TxtCtrlRsrcID", BRect(10, 160, 140, 179), "I・リソースＩＤ", "ID"},
	{"TxtCtrlRsrcName", BRect(150, 160, 410, 179), "N・リソース名", "Name"},
	{"ButtonAdd", BRect(420, 160, 490, 184), "A・追加", "Add"},
	{"BoxSrcEnd", BRect(0, 190, 500, 191), NULL, NULL},
	{"TxtCtrlDest", BRect(10, 200, 410, 219),
		"D・リソース（出力先）ファイル名",
		"Destination resource file"},
	{"ButtonReferDest", BRect(420, 200, 490, 224), "Y・参照", "Choose ..."},
	{"BoxDestEnd", BRect(0, 230, 500, 231), NULL, NULL},
	{"TxtCtrlProjName", BRect(10, 240, 410, 259), "P・プロジェクト名", "Project name"},
	{"ButtonGo", BRect(420, 240, 490, 264), "G・実行", "Go"},
};


std::string
label_of(BView* view)
{
	if (BStringView* string = dynamic_cast<BStringView*>(view))
		return string->Text() != NULL ? string->Text() : "";
	if (BControl* control = dynamic_cast<BControl*>(view))
		return control->Label() != NULL ? control->Label() : "";
	return "";
}


// Every text control's label column just fits its label.
void
expect_dividers_fit(BView* view)
{
	for (int32 i = 0; i < view->CountChildren(); i++) {
		BTextControl* field = dynamic_cast<BTextControl*>(view->ChildAt(i));
		if (field == NULL)
			continue;
		EXPECT_EQ(field->Divider(),
			std::ceil(field->StringWidth(field->Label())) + 2)
			<< field->Name();
	}
}

}	// namespace


TEST_F(MainViewTest, LayoutLabelsAndFocusAsDesigned)
{
	Open();
	Locked([&] {
		TCPelkoView* view = View();
		EXPECT_STREQ(view->Name(), "CPelkoView");
		EXPECT_EQ(view->Bounds(), BRect(0, 0, 500, 270));
		const int32 count = int32(std::size(kChildren));
		ASSERT_EQ(view->CountChildren(), count + 1);
		for (int32 i = 0; i < count; i++) {
			BView* child = view->ChildAt(i);
			EXPECT_STREQ(child->Name(), kChildren[i].name);
			EXPECT_EQ(child->Frame(), kChildren[i].frame) << kChildren[i].name;
			if (kChildren[i].japanese != NULL) {
				EXPECT_EQ(label_of(child), kChildren[i].japanese)
					<< kChildren[i].name;
			}
		}
		BScrollView* scroll = dynamic_cast<BScrollView*>(view->ChildAt(count));
		ASSERT_NE(scroll, nullptr);
		EXPECT_STREQ(scroll->Name(), "ScrlViewSrc");
		BListView* list = List();
		EXPECT_EQ(scroll->Target(), list);
		EXPECT_STREQ(list->Name(), "LViewSrc");
		EXPECT_EQ(list->ConvertToParent(list->Bounds())
			.OffsetByCopy(scroll->Frame().LeftTop()), BRect(10, 32, 396, 106));
		EXPECT_EQ(list->ListType(), B_MULTIPLE_SELECTION_LIST);
		EXPECT_EQ(fWindow->DefaultButton(), Button("ButtonGo"));
		EXPECT_EQ(fWindow->CurrentFocus(), list);
		expect_dividers_fit(view);
	});
	EXPECT_EQ(Rows(), std::vector<Row>{});
	for (BTextControl* field : {Field("TxtCtrlSrc"), Field("TxtCtrlRsrcID"),
			Field("TxtCtrlRsrcName"), Field("TxtCtrlDest"),
			Field("TxtCtrlProjName")})
		EXPECT_EQ(TextOf(field), "");
}


TEST_F(MainViewTest, LanguageSwitchRelabelsAndRefitsEveryField)
{
	Open();
	LoadEnglish();
	Locked([&] { EXPECT_TRUE(View()->SetLanguage(LANG_ENGLISH)); });
	Idle();
	Locked([&] {
		for (int32 i = 0; i < int32(std::size(kChildren)); i++) {
			if (kChildren[i].english != NULL) {
				EXPECT_EQ(label_of(View()->ChildAt(i)), kChildren[i].english)
					<< kChildren[i].name;
			}
		}
		expect_dividers_fit(View());
	});
}


TEST_F(MainViewTest, ScreenshotsWithItemsInBothLanguages)
{
	const std::vector<std::string> files = {
		MakeFile("sunrise.png", "png"), MakeFile("はな.jpg", "jpg"),
		MakeFile("clouds.tar.gif", "gif"), MakeFile("README", "txt")};
	for (TLang lang : {LANG_JAPANESE, LANG_ENGLISH}) {
		if (lang == LANG_ENGLISH)
			LoadEnglish();
		Open();
		DropOnList(files);
		SetTextOf(Field("TxtCtrlDest"), fDir.Join("images.rsrc"));
		SetTextOf(Field("TxtCtrlProjName"), "空の写真");
		Locked([&] { List()->Select(1); });
		Idle();

		// The selected row is drawn highlighted, the others are not.
		BListView* list = List();
		BRect row = Locked([&] { return list->ItemFrame(1); });
		BRect other = Locked([&] { return list->ItemFrame(0); });
		EXPECT_NE(PixelOf(list, BPoint(row.right - 3, row.top + 2)),
			PixelOf(list, BPoint(other.right - 3, other.top + 2)));
		EXPECT_EQ(CountLabel(), lang == LANG_JAPANESE
			? "S・取り込む画像（ 4 個のファイル）" : "Source images (4 files)");
		SaveScreenshot(fWindow, lang == LANG_JAPANESE
			? "TCPelkoViewTest-Japanese" : "TCPelkoViewTest-English");
		Close();
	}
}


TEST_F(MainViewTest, FilesDroppedOnTheListGetConsecutiveIDsAndTheirBodies)
{
	Open();
	const std::string a = MakeFile("alpha.png", "a");
	const std::string b = MakeFile("beta.tar.gz", "b");
	const std::string c = MakeFile(".hidden", "c");
	const std::string folder = fDir.Join("folder");
	ASSERT_EQ(create_directory(folder.c_str(), 0755), B_OK);
	DropOnList({a, b, c});
	EXPECT_EQ(Rows(), (std::vector<Row>{{a, 0, "alpha"}, {b, 1, "beta.tar"},
		{c, 2, ""}}));
	EXPECT_EQ(CountLabel(), "S・取り込む画像（ 3 個のファイル）");
	// The fields show the last file's proposal.
	EXPECT_EQ(TextOf(Field("TxtCtrlSrc")), c);
	EXPECT_EQ(TextOf(Field("TxtCtrlRsrcID")), "2");

	// A listed file is proposed its own values; a folder is a source too.
	DropOnList({a, folder});
	EXPECT_EQ(Rows(), (std::vector<Row>{{a, 0, "alpha"}, {b, 1, "beta.tar"},
		{c, 2, ""}, {folder, 3, "folder"}}));
	EXPECT_EQ(CountLabel(), "S・取り込む画像（ 4 個のファイル）");
}


TEST_F(MainViewTest, ProposalsFollowTheLastItem)
{
	struct Case {
		std::vector<int32>	ids;		// of the listed items
		std::vector<int32>	proposed;	// for three dropped files
	};
	const Case cases[] = {
		{{99}, {100, 101, 102}},
		{{5, 20, 7}, {8, 9, 10}},
		{{-3}, {-2, -1, 0}},
		{{INT32_MAX - 1}, {INT32_MAX, INT32_MIN, INT32_MIN + 1}},
		{{INT32_MAX}, {INT32_MIN, INT32_MIN + 1, INT32_MIN + 2}},
	};
	const std::vector<std::string> dropped = {MakeFile("x.png", "x"),
		MakeFile("y.png", "y"), MakeFile("z.png", "z")};
	Open();
	for (const Case& c : cases) {
		TProjProf empty;
		Locked([&] { View()->UnstoreProj(empty); });
		for (size_t i = 0; i < c.ids.size(); i++) {
			AddByHand(MakeFile("listed" + std::to_string(i), ""),
				std::to_string(c.ids[i]), "");
		}
		DropOnList(dropped);
		std::vector<Row> rows = Rows();
		ASSERT_EQ(rows.size(), c.ids.size() + 3);
		for (size_t i = 0; i < 3; i++)
			EXPECT_EQ(rows[c.ids.size() + i].id, c.proposed[i]) << i;
	}
}


TEST_F(MainViewTest, WithoutAutoFillInArrivingFilesTakeTheFields)
{
	gxPref.fAutoFill = false;
	Open();
	const std::string a = MakeFile("a.png", "a");
	const std::string b = MakeFile("b.png", "b");
	SetTextOf(Field("TxtCtrlRsrcID"), "40");
	SetTextOf(Field("TxtCtrlRsrcName"), "same");
	DropOnList({a, b});
	EXPECT_EQ(Rows(), (std::vector<Row>{{a, 40, "same"}, {b, 40, "same"}}));

	// A listed file then takes the fields as its new values.
	SetTextOf(Field("TxtCtrlRsrcID"), "7");
	DropOnList({a});
	EXPECT_EQ(Rows(), (std::vector<Row>{{a, 7, "same"}, {b, 40, "same"}}));
}


TEST_F(MainViewTest, DropsAreJudgedByTheSeparators)
{
	struct Case {
		float		y;
		const char*	area;	// "src", "dest" or "none"
	};
	// The line of BoxSrcEnd belongs to the source area, because that test
	// comes first.
	const Case cases[] = {
		{60, "src"}, {191, "src"}, {205, "dest"}, {231, "dest"},
		{232, "none"}, {250, "none"},
	};
	const std::string image = MakeFile("photo.png", "p");
	for (const Case& c : cases) {
		Open();
		SetTextOf(Field("TxtCtrlDest"), "before");
		Drop(BPoint(300, c.y), {image});
		const std::string area = c.area;
		EXPECT_EQ(Rows().size(), area == "src" ? 1u : 0u) << c.y;
		// The dropped destination is used as it is, extension and all.
		EXPECT_EQ(TextOf(Field("TxtCtrlDest")),
			area == "dest" ? image : "before") << c.y;
		Close();
	}

	// Data that was not dropped, or a drop without references, is not
	// taken.
	Open();
	entry_ref ref = RefOf(image);
	BMessage posted(B_SIMPLE_DATA);
	posted.AddRef("refs", &ref);
	Post(posted);
	Screen().DropFiles(ScreenPoint(View(), BPoint(200, 60)), {});
	Idle();
	EXPECT_EQ(Rows().size(), 0u);
}


TEST_F(MainViewTest, AddReadsTheFieldsAndUpdatesAListedSource)
{
	Open();
	const std::string a = MakeFile("a.png", "a");
	AddByHand(a, "  12x", "first");
	EXPECT_EQ(Rows(), (std::vector<Row>{{a, 12, "first"}}));
	// The fields keep their texts after an add.
	EXPECT_EQ(TextOf(Field("TxtCtrlRsrcID")), "  12x");

	AddByHand(a, "-3", "renamed");
	EXPECT_EQ(Rows(), (std::vector<Row>{{a, -3, "renamed"}}));
	EXPECT_EQ(CountLabel(), "S・取り込む画像（ 1 個のファイル）");

	// A path that does not resolve still makes an item; an empty field
	// makes nothing.
	AddByHand(fDir.Join("gone/x.png"), "99999999999", "");
	AddByHand("", "5", "nothing");
	EXPECT_EQ(Rows(), (std::vector<Row>{{a, -3, "renamed"},
		{"", INT32_MAX, ""}}));
	EXPECT_EQ(CountLabel(), "S・取り込む画像（ 2 個のファイル）");
}


TEST_F(MainViewTest, UpDownAndRemoveMoveTheSelectedBlock)
{
	Open();
	std::vector<std::string> files;
	for (const char* name : {"a", "b", "c", "d"})
		files.push_back(MakeFile(std::string(name) + ".png", name));
	DropOnList(files);
	auto names = [&] {
		std::string order;
		for (const Row& row : Rows())
			order += row.name;
		return order;
	};

	// The second and third, selected by clicks, move up together.
	ClickRow(1);
	ClickRow(2, B_SHIFT_KEY);
	ASSERT_EQ(Selection(), (std::vector<int32>{1, 2}));
	Click(Button("ButtonUp"));
	EXPECT_EQ(names(), "bcad");
	EXPECT_EQ(Selection(), (std::vector<int32>{0, 1}));
	// The fields show the topmost selected item.
	EXPECT_EQ(TextOf(Field("TxtCtrlSrc")), files[1]);
	EXPECT_EQ(TextOf(Field("TxtCtrlRsrcName")), "b");

	// The first item selected: Up, by button or Control and the arrow,
	// moves nothing.
	Click(Button("ButtonUp"));
	Screen().TypeChar(B_UP_ARROW, B_CONTROL_KEY);
	Idle();
	EXPECT_EQ(names(), "bcad");

	// Control and the down arrow press Down.
	Screen().TypeChar(B_DOWN_ARROW, B_CONTROL_KEY);
	Idle();
	EXPECT_EQ(names(), "abcd");
	EXPECT_EQ(Selection(), (std::vector<int32>{1, 2}));

	// The last item selected: Down moves nothing.
	ClickRow(3, B_SHIFT_KEY);
	Click(Button("ButtonDown"));
	EXPECT_EQ(names(), "abcd");

	Click(Button("ButtonRemove"));
	EXPECT_EQ(names(), "a");
	EXPECT_EQ(CountLabel(), "S・取り込む画像（ 1 個のファイル）");
	// Nothing selected: Remove removes nothing.
	Click(Button("ButtonRemove"));
	EXPECT_EQ(names(), "a");

	// After moves and removals the listed source is still found.
	DropOnList({files[0], files[2]});
	EXPECT_EQ(Rows(), (std::vector<Row>{{files[0], 0, "a"},
		{files[2], 1, "c"}}));
}


// A source moved by Up or Down and then added again, by hand or by a drop,
// updates its own row at its new place, not the row that stood there.
TEST_F(MainViewTest, AMovedSourceAddedAgainUpdatesItsOwnRow)
{
	struct Case {
		int32		selected;
		const char*	button;
		bool		byDrop;
		const char*	order;
	};
	const Case cases[] = {
		{2, "ButtonUp", false, "acb"},
		{0, "ButtonDown", false, "bac"},
		{2, "ButtonUp", true, "acb"},
	};
	std::vector<std::string> files;
	for (const char* name : {"a", "b", "c"})
		files.push_back(MakeFile(std::string(name) + ".png", name));
	for (const Case& c : cases) {
		SCOPED_TRACE(c.button);
		Open();
		DropOnList(files);
		ClickRow(c.selected);
		Click(Button(c.button));
		std::vector<Row> rows = Rows();
		std::string order;
		for (const Row& row : rows)
			order += row.name;
		ASSERT_EQ(order, c.order);

		const std::string& moved = files[size_t(c.selected)];
		if (c.byDrop) {
			gxPref.fAutoFill = false;
			SetTextOf(Field("TxtCtrlRsrcID"), "50");
			SetTextOf(Field("TxtCtrlRsrcName"), "again");
			DropOnList({moved});
			gxPref.fAutoFill = true;
		} else
			AddByHand(moved, "50", "again");
		for (Row& row : rows) {
			if (row.path == moved)
				row = Row{moved, 50, "again"};
		}
		EXPECT_EQ(Rows(), rows);
		Close();
	}
}


TEST_F(MainViewTest, RenumberingFromAStartID)
{
	struct Case {
		std::vector<int32>	selected;
		const char*			start;
		std::vector<int32>	ids;
	};
	const Case cases[] = {
		{{}, "1000", {1000, 1001, 1002}},
		{{0, 2}, "7", {7, 11, 8}},
		{{}, "letters", {0, 1, 2}},
		{{1}, "  12x", {10, 12, 12}},
		{{}, "-3", {-3, -2, -1}},
		{{}, "2147483646", {INT32_MAX - 1, INT32_MAX, INT32_MIN}},
		{{}, "99999999999", {INT32_MAX, INT32_MIN, INT32_MIN + 1}},
		{{0, 2}, "2147483647", {INT32_MAX, 11, INT32_MIN}},
	};
	std::vector<std::string> files;
	for (const char* name : {"a", "b", "c"})
		files.push_back(MakeFile(std::string(name) + ".png", name));
	for (const Case& c : cases) {
		Open();
		for (size_t i = 0; i < files.size(); i++)
			AddByHand(files[i], std::to_string(10 + i), "");
		Locked([&] {
			for (int32 index : c.selected)
				List()->Select(index, true);
		});
		// The selection fills the fields first.
		Idle();
		SetTextOf(Field("TxtCtrlRsrcID"), "fields stay");
		BMessage request(CPELKO_RANGE_ID);
		request.AddString(KOV_SIMPLE_INPUT_DATA, c.start);
		Post(request);
		std::vector<int32> ids;
		for (const Row& row : Rows())
			ids.push_back(row.id);
		EXPECT_EQ(ids, c.ids) << c.start;
		EXPECT_EQ(TextOf(Field("TxtCtrlRsrcID")), "fields stay");
		// Without the field nothing happens.
		Post(BMessage(CPELKO_RANGE_ID));
		Close();
	}
}


TEST_F(MainViewTest, SavePanelNamesGetTheResourceExtension)
{
	const std::string longName(250, 'n');
	struct Case {
		std::string	name;
		std::string	shown;
	};
	const Case cases[] = {
		{"out", "out.rsrc"},
		{"picture.png", "picture.rsrc"},
		{"a.b.c", "a.b.rsrc"},
		{"画像.jpeg", "画像.rsrc"},
		// Nothing is cut, however long; Go reports a name the file
		// system cannot hold.
		{longName + ".png", longName + ".rsrc"},
		{longName + "ab", longName + "ab.rsrc"},
	};
	Open();
	entry_ref folder = RefOf(fDir.Path());
	for (const Case& c : cases) {
		BMessage save(B_SAVE_REQUESTED);
		save.AddRef("directory", &folder);
		save.AddString("name", c.name.c_str());
		Post(save);
		EXPECT_EQ(TextOf(Field("TxtCtrlDest")), fDir.Join(c.shown));
	}
}


TEST_F(MainViewTest, KeysOfTheView)
{
	Open();
	// F1 asks the application for help; other function keys do nothing.
	Screen().TypeFunctionKey(1);
	Screen().TypeFunctionKey(2);
	Idle();
	ASSERT_TRUE(fApp.Sync());
	EXPECT_EQ(fApp.Count(KOV_DLG_HELP), 1);

	// Control and a letter reach the control of that label.
	const std::string a = MakeFile("a.png", "a");
	SetTextOf(Field("TxtCtrlSrc"), a);
	TypeControl('a');
	EXPECT_EQ(Rows().size(), 1u);
	TypeControl('d');
	Locked([&] {
		EXPECT_TRUE(Field("TxtCtrlDest")->TextView()->IsFocus());
	});
	TypeControl('s');
	Locked([&] {
		EXPECT_EQ(fWindow->CurrentFocus(), List());
	});

	// Enter with no button focused clicks Go, the default button: without
	// a destination the gate says so.
	AlertSeen seen = AnswerAlert([] { Screen().TypeChar(B_ENTER, 0); });
	EXPECT_NE(seen.text.find("リソースファイルを指定して下さい。"),
		std::string::npos) << seen.text;
	Idle();
}


TEST_F(MainViewTest, ChosenProjectReplacesTheViewAndItsCount)
{
	Open();
	const std::string a = MakeFile("a.png", "a");
	const std::string b = MakeFile("b.png", "b");
	DropOnList({a});
	SetTextOf(Field("TxtCtrlProjName"), "unsaved");

	TProjProf chosen;
	chosen.fSItems.AddItem(new TCPelkoSItem(RefOf(b), 9, "bee"));
	chosen.fSItems.AddItem(new TCPelkoSItem(RefOf(a), 3, "ay"));
	chosen.fDest = "/dest.rsrc";
	chosen.fProjName = "chosen";
	chosen.fRsrcIDText = "id";
	chosen.fRsrcNameText = "name";
	chosen.fSrcText = "src";
	BMessage archive;
	chosen.Archive(&archive);
	BMessage choice(CPELKO_CHANGE_PROJ);
	choice.AddMessage("ProjProj", &archive);
	Post(choice);
	EXPECT_EQ(Rows(), (std::vector<Row>{{b, 9, "bee"}, {a, 3, "ay"}}));
	EXPECT_EQ(CountLabel(), "S・取り込む画像（ 2 個のファイル）");
	EXPECT_EQ(TextOf(Field("TxtCtrlSrc")), "src");
	EXPECT_EQ(TextOf(Field("TxtCtrlRsrcID")), "id");
	EXPECT_EQ(TextOf(Field("TxtCtrlRsrcName")), "name");
	EXPECT_EQ(TextOf(Field("TxtCtrlDest")), "/dest.rsrc");
	EXPECT_EQ(TextOf(Field("TxtCtrlProjName")), "chosen");
	// The index follows the new list.
	DropOnList({a});
	EXPECT_EQ(Rows().size(), 2u);

	TProjProf empty;
	BMessage emptyArchive;
	empty.Archive(&emptyArchive);
	BMessage emptyChoice(CPELKO_CHANGE_PROJ);
	emptyChoice.AddMessage("ProjProj", &emptyArchive);
	Post(emptyChoice);
	EXPECT_EQ(Rows(), std::vector<Row>{});
	EXPECT_EQ(CountLabel(), "S・取り込む画像（ 0 個のファイル）");
}


TEST_F(MainViewTest, TheProjectOnScreenSurvivesTheView)
{
	Open();
	std::vector<std::string> files;
	for (const char* name : {"c", "a", "b"})
		files.push_back(MakeFile(std::string(name) + ".png", name));
	DropOnList(files);
	SetTextOf(Field("TxtCtrlDest"), "/somewhere/out.rsrc");
	SetTextOf(Field("TxtCtrlProjName"), "kept");
	SetTextOf(Field("TxtCtrlRsrcName"), "typed");
	const std::vector<Row> rows = Rows();
	Close();

	Open(false);
	EXPECT_EQ(Rows(), rows);
	EXPECT_EQ(CountLabel(), "S・取り込む画像（ 3 個のファイル）");
	EXPECT_EQ(TextOf(Field("TxtCtrlSrc")), files[2]);
	EXPECT_EQ(TextOf(Field("TxtCtrlRsrcID")), "2");
	EXPECT_EQ(TextOf(Field("TxtCtrlRsrcName")), "typed");
	EXPECT_EQ(TextOf(Field("TxtCtrlDest")), "/somewhere/out.rsrc");
	EXPECT_EQ(TextOf(Field("TxtCtrlProjName")), "kept");
}

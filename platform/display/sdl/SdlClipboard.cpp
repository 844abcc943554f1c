#include "SdlClipboard.h"

#include <SDL.h>

#include <TypeConstants.h>

namespace BPrivate {

namespace {

const char* const kTextType = "text/plain";

}	// namespace


status_t
SdlClipboard::Set(const BMessage& data)
{
	const void* bytes = nullptr;
	ssize_t size = 0;
	std::string text;
	if (data.FindData(kTextType, B_MIME_TYPE, &bytes, &size) == B_OK
		&& size > 0) {
		text.assign(static_cast<const char*>(bytes), size_t(size));
	}
	if (SDL_SetClipboardText(text.c_str()) != 0)
		return B_ERROR;
	// SDL may leave the claim on the selection in its output buffer; a
	// question to the server sends it, so that the text is the desktop's
	// before this returns.
	SDL_HasClipboardText();
	fData = data;
	fText = text;
	fOwned = true;
	return B_OK;
}


status_t
SdlClipboard::Get(BMessage* data)
{
	char* copied = SDL_GetClipboardText();
	const std::string text = copied != nullptr ? copied : "";
	SDL_free(copied);
	if (fOwned && text == fText) {
		*data = fData;
		return B_OK;
	}
	fOwned = false;
	*data = BMessage();
	if (!text.empty())
		return data->AddData(kTextType, B_MIME_TYPE, text.data(),
			ssize_t(text.size()));
	return B_OK;
}


status_t
SdlClipboard::SetPrimary(const std::string& text)
{
	if (SDL_SetPrimarySelectionText(text.c_str()) != 0)
		return B_ERROR;
	// As for the clipboard: the claim reaches the server before this
	// returns.
	SDL_HasPrimarySelectionText();
	return B_OK;
}


status_t
SdlClipboard::GetPrimary(std::string* text)
{
	char* copied = SDL_GetPrimarySelectionText();
	*text = copied != nullptr ? copied : "";
	SDL_free(copied);
	return B_OK;
}

}	// namespace BPrivate

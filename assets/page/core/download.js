// Files the page makes for the user: handed to the browser as a download.
// Long enough for the browser to have taken the file from its address.
const DOWNLOAD_ADDRESS_MS = 60000;

export function download(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), DOWNLOAD_ADDRESS_MS);
}

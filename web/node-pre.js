// The node driver: SDL asks the browser's navigator for the preferred languages; under node
// the answer comes from the locale variables, as the desktop's SDL reads them.
if (typeof navigator === 'undefined' || !navigator.languages) {
  const env = process.env;
  const locale = (env.LC_ALL || env.LC_MESSAGES || env.LANG || '').split(/[.@]/)[0].replace('_', '-');
  const languages = locale && locale !== 'C' && locale !== 'POSIX' ? [locale] : [];
  Object.defineProperty(globalThis, 'navigator', { value: { languages, language: languages[0] }, configurable: true });
}

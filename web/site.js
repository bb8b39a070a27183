// placeholder until the site script lands
